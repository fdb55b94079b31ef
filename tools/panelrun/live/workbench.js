// The workbench's click areas, inspector and failures: every mouse area of the open windows drawn
// over the panel with its details on hover; an "Inspect" mode in which a click on a gauge shows
// its elements, mouse areas and failures, kept up to date; and a switch for each failure key the
// placed gauges use.
'use strict';

(() => {
  const live = window.live;
  const canvas = document.getElementById('panel');
  const areasButton = document.getElementById('areas-toggle');
  const legend = document.getElementById('areas-legend');
  const areaDetails = document.getElementById('area-details');
  const inspector = document.getElementById('inspector');
  const inspectTitle = document.getElementById('inspect-title');
  const inspectBox = document.getElementById('inspect-box');
  const elementBody = document.querySelector('#inspect-elements tbody');
  const mouseBody = document.querySelector('#inspect-mouse tbody');
  const inspectFailures = document.getElementById('inspect-failures');
  const closeButton = document.getElementById('inspect-close');
  const failureList = document.getElementById('failures');

  // Outline colours: by cursor, and one for the areas that stand out.
  const kCursorColours = { up: '#4caf50', down: '#ff9800', hand: '#42a5f5', none: '#b0b0b0' };
  const kProblemColour = '#ff1744';
  const kSelectedColour = '#ffeb3b';
  const kInspectInterval = 250;  // ms between two requests of the inspector

  const inspect = {
    areasShown: false,
    areas: [],        // of /areas: the open windows' mouse areas in panel pixels
    selected: null,   // the alias of the gauge inspected, or null
    data: null,       // its last /inspect answer
    failures: [],     // of /failures
    polls: 0,         // /inspect answers taken
  };
  live.inspect = inspect;

  function hatch(ctx) {
    const tile = document.createElement('canvas');
    tile.width = tile.height = 8;
    const t = tile.getContext('2d');
    t.strokeStyle = kProblemColour;
    t.lineWidth = 2;
    t.beginPath();
    t.moveTo(0, 8);
    t.lineTo(8, 0);
    t.stroke();
    return ctx.createPattern(tile, 'repeat');
  }
  let pattern = null;

  function standsOut(a) {
    return a.overlaps || a.outside;
  }

  function drawAreas(ctx) {
    if (!inspect.areasShown) return;
    pattern = pattern ?? hatch(ctx);
    ctx.save();
    ctx.lineWidth = 2;
    for (const a of inspect.areas) {
      const [x, y, w, h] = a.panel;
      if (standsOut(a)) {
        ctx.fillStyle = `${kProblemColour}33`;
        ctx.fillRect(x, y, w, h);
        ctx.fillStyle = pattern;
        ctx.fillRect(x, y, w, h);
      } else {
        ctx.fillStyle = `${kCursorColours[a.cursor] ?? '#ffffff'}33`;
        ctx.fillRect(x, y, w, h);
      }
      ctx.strokeStyle = standsOut(a) ? kProblemColour : kCursorColours[a.cursor] ?? '#ffffff';
      ctx.setLineDash(a.action.callback && a.action.event === null ? [5, 3] : []);
      ctx.strokeRect(x + 1, y + 1, Math.max(w - 2, 0), Math.max(h - 2, 0));
    }
    ctx.restore();
  }

  function drawSelected(ctx) {
    const g = inspect.selected && live.gauges?.find((b) => b.alias === inspect.selected);
    if (!g) return;
    ctx.save();
    ctx.strokeStyle = kSelectedColour;
    ctx.lineWidth = 3;
    ctx.setLineDash([8, 4]);
    ctx.strokeRect(g.x + 1.5, g.y + 1.5, g.w - 3, g.h - 3);
    ctx.restore();
  }
  // Every gauge of an open window that lists a failed system, outlined with the systems' names:
  // a failure shows on the panel even where the gauge's own action for it is none.
  function drawFailed(ctx) {
    const failed = new Map();  // alias -> keys
    for (const f of inspect.failures) {
      if (!f.failed) continue;
      for (const alias of f.gauges) failed.set(alias, [...(failed.get(alias) ?? []), f.key]);
    }
    if (!failed.size) return;
    ctx.save();
    ctx.font = '12px sans-serif';
    ctx.textBaseline = 'bottom';
    for (const g of live.gauges ?? []) {
      const keys = failed.get(g.alias);
      if (!keys || !live.windows.get(g.window)?.open) continue;
      ctx.strokeStyle = kProblemColour;
      ctx.lineWidth = 2;
      ctx.strokeRect(g.x + 1, g.y + 1, g.w - 2, g.h - 2);
      const label = `failed: ${keys.join(', ')}`;
      const width = ctx.measureText(label).width + 6;
      ctx.fillStyle = kProblemColour;
      ctx.fillRect(g.x + 2, g.y + g.h - 18, width, 16);
      ctx.fillStyle = '#ffffff';
      ctx.fillText(label, g.x + 5, g.y + g.h - 4);
    }
    ctx.restore();
  }
  live.overlayLayers.push(drawAreas, drawSelected, drawFailed);

  // -------------------------------------------------------------------------------------------
  // Click areas
  // -------------------------------------------------------------------------------------------

  let areasAsking = false;
  let areasAgain = false;
  async function loadAreas() {
    if (!inspect.areasShown) return;
    if (areasAsking) {
      areasAgain = true;
      return;
    }
    areasAsking = true;
    do {
      areasAgain = false;
      try {
        const response = await fetch('/areas');
        if (response.ok) inspect.areas = (await response.json()).areas;
      } catch (error) {
        // The connection is lost; the next hello asks again.
      }
    } while (areasAgain);
    areasAsking = false;
    live.redrawOverlay();
  }

  function showAreas(shown) {
    inspect.areasShown = shown;
    areasButton.setAttribute('aria-pressed', String(shown));
    legend.hidden = !shown;
    if (!shown) {
      inspect.areas = [];
      areaDetails.textContent = '\u00a0';
      areaTip.hidden = true;
    }
    live.redrawOverlay();
    loadAreas();
  }
  areasButton.addEventListener('click', () => showAreas(!inspect.areasShown));

  function actionText(action) {
    return action.text;
  }

  function areaText(a) {
    const parts = [`${a.gauge}: cursor ${a.cursor ?? 'unknown'}`, actionText(a.action)];
    if (a.flags.includes('repeat')) parts.push('repeats');
    if (a.flags.includes('drag')) parts.push('drags');
    const help = a.help.tooltip ? `“${a.help.tooltip}”` :
      a.help.name ? `${a.help.name} (${a.help.id})` : a.help.id ? `help ${a.help.id}` : 'no help';
    parts.push(help);
    if (a.overlaps) parts.push('overlaps another area');
    if (a.outside) parts.push('outside its gauge');
    return parts.join(' · ');
  }

  // The hover details float by the pointer and show in the side panel.
  const areaTip = document.createElement('div');
  areaTip.id = 'area-tip';
  areaTip.hidden = true;
  canvas.parentElement.parentElement.appendChild(areaTip);

  function panelPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
            Math.floor((e.clientY - r.top) * canvas.height / r.height)];
  }

  canvas.addEventListener('pointermove', (e) => {
    if (!inspect.areasShown) return;
    const [x, y] = panelPoint(e);
    const under = inspect.areas.filter(({ panel: [ax, ay, w, h] }) =>
      x >= ax && x < ax + w && y >= ay && y < ay + h);
    const text = under.map(areaText).join('\n');
    areaDetails.textContent = text || '\u00a0';
    areaDetails.dataset.count = under.length;
    areaTip.hidden = !text;
    if (text) {
      areaTip.textContent = text;
      const stage = areaTip.parentElement;
      const box = stage.getBoundingClientRect();
      areaTip.style.left = `${e.clientX - box.left + stage.scrollLeft + 14}px`;
      areaTip.style.top = `${e.clientY - box.top + stage.scrollTop + 40}px`;
    }
  });
  canvas.addEventListener('pointerleave', () => { areaTip.hidden = true; });

  // -------------------------------------------------------------------------------------------
  // The inspector
  // -------------------------------------------------------------------------------------------

  // The topmost gauge of an open window at a panel point, as the page knows the boxes.
  function gaugeAt([x, y]) {
    const gauges = live.gauges ?? [];
    for (let i = gauges.length - 1; i >= 0; --i) {
      const g = gauges[i];
      const w = live.windows.get(g.window);
      if (!w || !w.open) continue;
      if (x < w.x || x >= w.x + w.w || y < w.y || y >= w.y + w.h) continue;
      if (x >= g.x && x < g.x + g.w && y >= g.y && y < g.y + g.h) return g.alias;
    }
    return null;
  }

  function cell(row, text, className) {
    const td = row.insertCell();
    td.textContent = text;
    if (className) td.className = className;
    return td;
  }

  function formatNumber(value) {
    if (value === null || value === undefined) return '–';
    return Number.isInteger(value) ? String(value) : value.toPrecision(6).replace(/\.?0+$/, '');
  }

  function shownText(e) {
    if (e.kind === 'string') return `“${e.text}”`;
    if (e.shown_image === null) return 'no image';
    const frame = e.image_index !== undefined ? ` (frame ${e.image_index})` : '';
    return `image ${e.shown_image}${frame}`;
  }

  function showInspector(d) {
    inspectTitle.textContent = `${d.alias}: ${d.module}!${d.gauge}`;
    const b = d.box;
    inspectBox.textContent =
      `window ${d.window.index} “${d.window.name}”${d.window.open ? '' : ' (closed)'} · ` +
      `box ${b.x}, ${b.y}, ${b.w} × ${b.h} on the panel · own size ${b.own_w} × ${b.own_h}`;
    elementBody.replaceChildren();
    d.elements.forEach((e, i) => {
      const row = elementBody.insertRow();
      row.dataset.index = i;
      row.dataset.kind = e.kind;
      row.dataset.hidden = e.hidden;
      row.dataset.failure = e.failure;
      cell(row, String(i));
      const kind = cell(row, e.kind, 'kind');
      kind.style.paddingLeft = `${4 + 12 * e.depth}px`;
      cell(row, e.vars.map((v) => `${v.label} (${v.key}) = ${formatNumber(v.value)}`)
        .join('\n') || '–', 'reads');
      cell(row, e.value === undefined ? '–' : formatNumber(e.value));
      cell(row, shownText(e));
      cell(row, e.hidden ? 'hidden' : '');
      const failures = cell(row, '', 'failure-list');
      for (const f of e.failure_list) {
        const item = document.createElement('span');
        item.textContent = `${f.key} → ${f.action}`;
        item.className = 'failure-entry';
        item.dataset.key = f.key;
        item.dataset.failed = f.failed;
        item.dataset.acting = f.acting;
        if (f.failed) item.title = f.acting ? 'failed: this entry acts' : 'failed';
        failures.appendChild(item);
      }
      if (!e.failure_list.length) failures.textContent = '–';
      row.classList.toggle('failed', e.failure_list.some((f) => f.failed));
    });
    mouseBody.replaceChildren();
    for (const a of d.mouse) {
      const row = mouseBody.insertRow();
      row.dataset.cursor = a.cursor;
      cell(row, a.box.join(', '));
      cell(row, a.cursor ?? '?');
      cell(row, actionText(a.action));
      cell(row, a.flags.join(' '));
      cell(row, a.help.tooltip ?? a.help.name ?? a.help.id ?? '–');
      row.classList.toggle('stands-out', standsOut(a));
    }
    inspectFailures.textContent =
      d.failures.length ? `failed now: ${d.failures.join(', ')}` : 'no system it lists has failed';
    inspectFailures.dataset.failed = d.failures.join(' ');
  }

  // One request in flight at a time, a few a second, for as long as a gauge is selected.
  let polling = false;
  async function poll() {
    if (polling) return;
    polling = true;
    while (inspect.selected) {
      const alias = inspect.selected;
      try {
        const response = await fetch(`/inspect?gauge=${encodeURIComponent(alias)}`);
        if (response.ok && inspect.selected === alias) {
          inspect.data = await response.json();
          inspect.polls += 1;
          showInspector(inspect.data);
        } else if (response.status === 404 && inspect.selected === alias) {
          select(null);
        }
      } catch (error) {
        // Lost connection: tried again at the next turn.
      }
      await new Promise((resolve) => setTimeout(resolve, kInspectInterval));
    }
    polling = false;
  }

  function select(alias) {
    inspect.selected = alias;
    inspect.data = null;
    inspector.hidden = alias === null;
    inspector.dataset.gauge = alias ?? '';
    if (alias === null) {
      elementBody.replaceChildren();
      mouseBody.replaceChildren();
    }
    live.redrawOverlay();
    if (alias) poll();
  }
  closeButton.addEventListener('click', () => select(null));

  live.modes.inspect = {
    down(point) {
      select(gaugeAt(point));
    },
  };

  // -------------------------------------------------------------------------------------------
  // Failures
  // -------------------------------------------------------------------------------------------

  function showFailures() {
    failureList.replaceChildren();
    for (const f of inspect.failures) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.key = f.key;
      button.setAttribute('aria-pressed', String(f.failed));
      button.textContent = f.key;
      button.title = `${f.failed ? 'repair' : 'fail'} ${f.key} (listed by ${f.gauges.join(', ')})`;
      button.addEventListener('click', () => setFailure(f.key, !f.failed));
      item.appendChild(button);
      failureList.appendChild(item);
    }
  }

  async function loadFailures() {
    let failures;
    try {
      const response = await fetch('/failures');
      if (!response.ok) return;
      failures = (await response.json()).failures;
    } catch (error) {
      return;
    }
    if (JSON.stringify(failures) === JSON.stringify(inspect.failures)) return;
    inspect.failures = failures;
    showFailures();
    live.redrawOverlay();
  }

  async function setFailure(key, failed) {
    await fetch('/failure', {
      method: 'POST',
      body: new URLSearchParams({ key, state: failed ? 'fail' : 'repair' }),
    }).catch(() => null);
    await loadFailures();
  }

  // A new panel (the first, or after a reconnection) and windows opening or closing.
  live.listeners.push((m) => {
    if (m.type === 'hello') {
      loadFailures();
      loadAreas();
      live.redrawOverlay();
    } else if (m.windows.length) {
      loadAreas();
    }
  });
  if (live.hellos > 0) loadFailures();
  // Failures set elsewhere (another page, the server's script) show within two seconds.
  setInterval(() => {
    if (live.connection === 'live' && !document.hidden) loadFailures();
  }, 2000);
})();
