// Layout mode of the live page: every gauge's box outlined on the overlay with its alias; drag a
// gauge to move it, or its bottom-right handle to resize it in its proportions, within its
// window. On release the page posts /layout, which places the gauge live and writes it into the
// panel file; "Undo move" undoes the last change. The server answers every page with the whole
// panel and the new boxes (a hello), which redraws the outlines.
'use strict';

(() => {
  const live = window.live;
  const panel = document.getElementById('layout');
  const fileLine = document.getElementById('layout-file');
  const boxLine = document.getElementById('layout-box');
  const resultLine = document.getElementById('layout-result');
  const undoButton = document.getElementById('layout-undo');
  const kHandle = 10;    // the resize handle's side, in panel pixels
  const kMinWidth = 8;   // the narrowest a drag makes a gauge

  // What the mode did last: for tests and the curious.
  const state = { posts: 0, answers: 0, last: null, file: null, undo: 0 };
  live.layout = state;
  let drag = null;  // {gauge, window, resize, from: [x, y], start: box, box}
  let active = false;  // in layout mode: the outlines are drawn

  const windowOf = (g) => live.windows.get(g.window);
  const boxOf = (g) => ({ x: g.x, y: g.y, w: g.w, h: g.h });

  // The box in its window's units: x, y within it, width and height.
  function boxText(g, box) {
    const w = windowOf(g);
    return `${g.alias}: x ${box.x - w.x}, y ${box.y - w.y}, width ${box.w}, height ${box.h}`;
  }

  // The outlines, a layer of the overlay (live.overlayLayers).
  function drawLayout(octx) {
    if (!active) return;
    octx.font = '12px sans-serif';
    octx.textBaseline = 'top';
    for (const g of live.gauges ?? []) {
      const w = windowOf(g);
      if (!w || !w.open) continue;
      const dragged = drag && drag.gauge.alias === g.alias;
      const box = dragged ? drag.box : boxOf(g);
      octx.save();
      octx.beginPath();
      octx.rect(w.x, w.y, w.w, w.h);
      octx.clip();
      octx.lineWidth = 2;
      octx.strokeStyle = dragged ? '#fdd663' : '#8ab4f8';
      octx.strokeRect(box.x + 1, box.y + 1, box.w - 2, box.h - 2);
      octx.fillStyle = octx.strokeStyle;
      octx.fillRect(box.x + box.w - kHandle, box.y + box.h - kHandle, kHandle, kHandle);
      const label = dragged ? boxText(g, box) : g.alias;
      const width = octx.measureText(label).width + 6;
      octx.fillStyle = 'rgba(0, 0, 0, 0.7)';
      octx.fillRect(box.x + 2, box.y + 2, width, 16);
      octx.fillStyle = '#ffffff';
      octx.fillText(label, box.x + 5, box.y + 4);
      octx.restore();
    }
  }
  live.overlayLayers.push(drawLayout);
  const draw = () => live.redrawOverlay();

  // The topmost gauge of an open window under the point, and whether the point is on its handle.
  function gaugeAt([x, y]) {
    const gauges = live.gauges ?? [];
    for (let i = gauges.length - 1; i >= 0; --i) {
      const g = gauges[i], w = windowOf(g);
      if (!w || !w.open) continue;
      const inside = (l, t, width, height) => x >= l && x < l + width && y >= t && y < t + height;
      if (!inside(w.x, w.y, w.w, w.h) || !inside(g.x, g.y, g.w, g.h)) continue;
      return { gauge: g, resize: x >= g.x + g.w - kHandle && y >= g.y + g.h - kHandle };
    }
    return null;
  }

  const clamp = (v, lo, hi) => Math.max(lo, Math.min(hi, v));

  // The box the drag makes, kept within the gauge's window: moved whole, or resized from its
  // top-left corner with its height in the gauge's proportions (as the server works it out).
  function dragged([x, y]) {
    const { gauge: g, start } = drag, w = windowOf(g);
    const dx = x - drag.from[0], dy = y - drag.from[1];
    if (!drag.resize) {
      return {
        x: clamp(start.x + dx, w.x, w.x + w.w - start.w),
        y: clamp(start.y + dy, w.y, w.y + w.h - start.h),
        w: start.w, h: start.h,
      };
    }
    const height = (width) =>
      width === g.own_w ? g.own_h : Math.max(1, Math.round(g.own_h * width / g.own_w));
    // The pointer's larger move of the two, the vertical one in width.
    const across = dy * g.own_w / g.own_h;
    let width = Math.round(start.w + (Math.abs(dx) >= Math.abs(across) ? dx : across));
    width = clamp(width, kMinWidth, w.x + w.w - start.x);
    while (width > kMinWidth && start.y + height(width) > w.y + w.h) --width;
    return { x: start.x, y: start.y, w: width, h: height(width) };
  }

  function show(text, ok) {
    resultLine.textContent = text;
    resultLine.dataset.ok = ok;
  }

  async function send(fields) {
    state.posts += 1;
    let status = 0, body = 'no answer';
    try {
      const response = await fetch('/layout', { method: 'POST', body: new URLSearchParams(fields) });
      status = response.status;
      body = await response.text();
    } catch (error) {
      body = error.message;
    }
    state.answers += 1;
    state.last = { status, body };
    if (status !== 200) {
      show(`not written: ${body.trim()}`, false);
      drag = null;
      draw();
      return;
    }
    const a = JSON.parse(body);
    state.file = a.file;
    state.undo = a.undo;
    fileLine.textContent = a.file;
    show(`wrote line ${a.line}: ${a.text.trim()}`, true);
    // The new box at once; the hello that follows brings every page the same.
    const g = (live.gauges ?? []).find((x) => x.alias === a.gauge);
    if (g) Object.assign(g, { x: a.panel_x, y: a.panel_y, w: a.width, h: a.height });
    boxLine.textContent = g ? boxText(g, boxOf(g)) : '';
    undoButton.disabled = a.undo === 0;
    drag = null;
    draw();
  }

  live.modes.layout = {
    enter() {
      active = true;
      panel.hidden = false;
      draw();
    },
    leave() {
      panel.hidden = true;
      drag = null;
      active = false;
      draw();
      document.getElementById('panel').style.cursor = '';
    },
    down(point) {
      const hit = gaugeAt(point);
      if (!hit) return;
      drag = { gauge: hit.gauge, resize: hit.resize, from: point, start: boxOf(hit.gauge) };
      drag.box = drag.start;
      boxLine.textContent = boxText(drag.gauge, drag.box);
      draw();
    },
    move(point, e, pressed) {
      const canvas = document.getElementById('panel');
      if (!pressed || !drag) {
        const hit = gaugeAt(point);
        canvas.style.cursor = !hit ? '' : hit.resize ? 'nwse-resize' : 'move';
        return;
      }
      drag.box = dragged(point);
      boxLine.textContent = boxText(drag.gauge, drag.box);
      draw();
    },
    up(point) {
      if (!drag) return;
      drag.box = dragged(point);
      const { gauge: g, box, start } = drag, w = windowOf(g);
      if (box.x === start.x && box.y === start.y && box.w === start.w) {
        drag = null;
        draw();
        return;
      }
      const fields = { gauge: g.alias, x: box.x - w.x, y: box.y - w.y };
      if (drag.resize) fields.width = box.w;
      send(fields);
    },
  };

  undoButton.addEventListener('click', () => send({ undo: 1 }));
  live.listeners.push((m) => { if (m.type === 'hello') draw(); });

  // The panel file's name and what can be undone, before the first change.
  fetch('/layout').then((r) => r.json()).then((a) => {
    state.file = a.file;
    state.undo = a.undo;
    fileLine.textContent = a.file;
    undoButton.disabled = a.undo === 0;
  }).catch(() => {});
})();
