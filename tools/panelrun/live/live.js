// The live panel page: draws what the server's event stream says changed, sends the mouse, and
// keeps the side panel (variables, log, controls) up to date.
'use strict';

const canvas = document.getElementById('panel');
const ctx = canvas.getContext('2d');
const tooltip = document.getElementById('tooltip');
const helpLine = document.getElementById('help');
const statusLine = document.getElementById('status');
const varBody = document.querySelector('#vars tbody');
const varFilter = document.getElementById('var-filter');
const logList = document.getElementById('log');
const windowList = document.getElementById('windows');
const pauseButton = document.getElementById('pause');
const simulationButton = document.getElementById('simulation');
const stepButton = document.getElementById('step');
const lightButton = document.getElementById('light');

const kMaxLog = 500;

// What the page has: for tests and for the curious, in the console.
const live = {
  tick: 0,
  state: { paused: false, simulation: true, light: 'day', rate: 18 },
  hellos: 0,     // whole panels received
  messages: 0,   // event-stream messages received
  drawn: 0,      // patches drawn
  pending: 0,    // patches received and not yet drawn
  drawnKeys: {}, // patches drawn, by key ("gauge/com1", "window/1", "panel")
  windows: new Map(),  // index -> {ident, name, open, ...}
};
window.live = live;

// ---------------------------------------------------------------------------------------------
// Pictures: every message's patches are drawn after those of the messages before it, whatever
// order they are decoded in. Each comes with its message: a lossless WebP of the part of the
// panel that changed, drawn in place of what was there, or over it (its transparent pixels are
// those that did not change).
// ---------------------------------------------------------------------------------------------

let drawing = Promise.resolve();

function loadPicture(patch) {
  return createImageBitmap(new Blob([patch.bytes], { type: 'image/webp' })).catch(() => null);
}

function drawPatches(patches) {
  if (!patches.length) return;
  live.pending += patches.length;
  const loads = patches.map(loadPicture);
  drawing = drawing.then(() => Promise.all(loads)).then((images) => {
    images.forEach((image, i) => {
      const p = patches[i];
      if (!p.over) ctx.clearRect(p.x, p.y, p.w, p.h);
      if (image) {
        ctx.drawImage(image, p.x, p.y);
        image.close();
      }
      live.drawnKeys[p.key] = (live.drawnKeys[p.key] ?? 0) + 1;
    });
    live.pending -= patches.length;
    live.drawn += patches.length;
  });
}

// ---------------------------------------------------------------------------------------------
// The side panel
// ---------------------------------------------------------------------------------------------

function showState() {
  pauseButton.textContent = live.state.paused ? 'Resume' : 'Pause';
  stepButton.disabled = !live.state.paused;
  lightButton.textContent = live.state.light === 'day' ? 'Night' : 'Day';
  simulationButton.textContent = live.state.simulation ? 'Model off' : 'Model on';
  simulationButton.dataset.on = live.state.simulation;
  statusLine.textContent =
      `tick ${live.tick}` + (live.state.paused ? ' · paused' : ` · ${live.state.rate} Hz`);
  statusLine.dataset.paused = live.state.paused;
  document.body.dataset.light = live.state.light;
}

function showWindows() {
  windowList.replaceChildren();
  for (const w of live.windows.values()) {
    const item = document.createElement('li');
    item.textContent = `${w.ident} ${w.name}`;
    item.dataset.window = w.ident;
    item.dataset.open = w.open;
    windowList.append(item);
  }
}

// Tokens by number, then named variables, then simulation variables by name.
function varOrder(key) {
  const [kind, name] = [key.slice(0, key.indexOf(':')), key.slice(key.indexOf(':') + 1)];
  const rank = { token: 0, named: 1, simvar: 2 }[kind] ?? 3;
  return kind === 'token' ? [rank, Number(name), ''] : [rank, 0, name.toLowerCase()];
}

function compareVars(a, b) {
  const x = varOrder(a), y = varOrder(b);
  for (let i = 0; i < 3; ++i) if (x[i] !== y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

function formatHex(value) {
  return Number.isInteger(value) && value > 0 && value <= 0xFFFFFFFF ?
      '0x' + value.toString(16).toUpperCase() : '';
}

function varRow(v) {
  let row = varBody.querySelector(`tr[data-key="${CSS.escape(v.key)}"]`);
  if (row) return row;
  row = document.createElement('tr');
  row.dataset.key = v.key;
  const name = document.createElement('td');
  name.textContent = v.label ?? v.key;
  const cell = document.createElement('td');
  const input = document.createElement('input');
  input.name = v.key;
  input.addEventListener('focus', () => { input.dataset.editing = '1'; });
  input.addEventListener('blur', () => {
    delete input.dataset.editing;
    input.value = row.dataset.value;
    input.classList.remove('error');
  });
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') setVariable(v.key, input);
    if (e.key === 'Escape') input.blur();
  });
  const hex = document.createElement('span');
  hex.className = 'hex';
  cell.append(input, ' ', hex);
  const readers = document.createElement('td');
  readers.className = 'readers';
  readers.textContent = v.readers ?? '';
  row.append(name, cell, readers);
  const after = [...varBody.rows].find((r) => compareVars(r.dataset.key, v.key) > 0);
  varBody.insertBefore(row, after ?? null);
  filterVars();
  return row;
}

function showVar(v) {
  const row = varRow(v);
  const text = v.value === null ? '' : String(v.value);
  row.dataset.value = text;
  const input = row.querySelector('input');
  if (!input.dataset.editing) input.value = text;
  row.querySelector('.hex').textContent = v.value === null ? 'unset' : formatHex(v.value);
}

function filterVars() {
  const words = varFilter.value.toLowerCase().split(/\s+/).filter(Boolean);
  for (const row of varBody.rows) {
    const text = row.textContent.toLowerCase() + ' ' + row.dataset.key.toLowerCase();
    row.hidden = !words.every((w) => text.includes(w));
  }
}
varFilter.addEventListener('input', filterVars);

async function setVariable(key, input) {
  const response = await post('/variable', { key, value: input.value.trim() });
  if (response && response.ok) {
    input.classList.remove('error');
    input.title = '';
    input.blur();
  } else {
    input.classList.add('error');
    input.title = response ? await response.text() : 'no answer';
  }
}

function logText(e) {
  switch (e.kind) {
    case 'key': return `key event ${e.id} value ${e.value}`;
    case 'window': return `window ${e.call} ${e.ident} -> ${e.result}`;
    case 'named': return `named ${e.name ?? '#' + e.id} = ${e.value}`;
    case 'click': return `click ${e.gauge} (${e.x}, ${e.y})${e.hit ? '' : ' missed'}`;
    case 'note': return `note: ${e.gauge ? e.gauge + ': ' : ''}${e.text}`;
    default: return JSON.stringify(e);
  }
}

// A note's line by its gauge and text: a note that repeats has one line, whose count goes up.
const noteItems = new Map();

function addLog(entries) {
  for (const e of entries) {
    const times = e.count > 1 ? ` (x${e.count})` : '';
    if (e.kind === 'note') {
      const key = `${e.gauge ?? ''}\n${e.text}`;
      const known = noteItems.get(key);
      if (known && known.isConnected) {
        known.textContent = `${e.tick}: ${logText(e)}${times}`;
        known.dataset.count = e.count ?? 1;
        continue;
      }
    }
    const item = document.createElement('li');
    item.className = `entry kind-${e.kind}`;
    item.dataset.kind = e.kind;
    if (e.id !== undefined) item.dataset.id = e.id;
    if (e.ident !== undefined) item.dataset.ident = e.ident;
    if (e.gauge !== undefined) item.dataset.gauge = e.gauge;
    item.dataset.count = e.count ?? 1;
    item.textContent = `${e.tick}: ${logText(e)}${times}`;
    if (e.kind === 'note') noteItems.set(`${e.gauge ?? ''}\n${e.text}`, item);
    logList.prepend(item);
  }
  while (logList.children.length > kMaxLog) logList.lastElementChild.remove();
}

document.getElementById('clear-log').addEventListener('click', () => {
  logList.replaceChildren();
  noteItems.clear();
});

// ---------------------------------------------------------------------------------------------
// The event stream
// ---------------------------------------------------------------------------------------------

function hello(m) {
  live.hellos += 1;
  canvas.width = m.width;
  canvas.height = m.height;
  ctx.clearRect(0, 0, m.width, m.height);
  live.windows = new Map(m.windows.map((w) => [w.index, w]));
  live.gauges = m.gauges;
  varBody.replaceChildren();
  for (const v of m.vars) showVar(v);
  logList.replaceChildren();
  noteItems.clear();
  addLog(m.log);
}

function message(m) {
  live.messages += 1;
  live.tick = m.tick;
  live.state = m.state;
  if (m.type === 'hello') hello(m);
  for (const w of m.windows) {
    const known = live.windows.get(w.index);
    if (known) known.open = w.open;
  }
  if (m.type === 'hello' || m.windows.length) showWindows();
  drawPatches(m.patches);
  if (m.type !== 'hello') {
    for (const v of m.vars) showVar(v);
    addLog(m.log);
  }
  const tick = varBody.querySelector('tr[data-key="token:1"]');
  if (tick) showVar({ key: 'token:1', value: m.tick });
  showState();
}

// The stream's frames: the length of the message's JSON and the total length of its pictures
// (4 bytes each, big-endian), the JSON, then each patch's picture, "size" bytes each, in order.
function takeFrames(buffer, handle) {
  const decoder = new TextDecoder();
  let at = 0;
  while (buffer.length - at >= 8) {
    const view = new DataView(buffer.buffer, buffer.byteOffset + at, 8);
    const jsonBytes = view.getUint32(0), pictureBytes = view.getUint32(4);
    const end = at + 8 + jsonBytes + pictureBytes;
    if (buffer.length < end) break;
    const m = JSON.parse(decoder.decode(buffer.subarray(at + 8, at + 8 + jsonBytes)));
    let p = at + 8 + jsonBytes;
    for (const patch of m.patches) {
      patch.bytes = buffer.slice(p, p + patch.size);
      p += patch.size;
    }
    handle(m);
    at = end;
  }
  return buffer.subarray(at);
}

function append(a, b) {
  if (!a.length) return b;
  const out = new Uint8Array(a.length + b.length);
  out.set(a);
  out.set(b, a.length);
  return out;
}

// Reads the event stream; when it ends or cannot be opened, says so and opens it again a second
// later (the server sends the whole panel first).
async function readStream() {
  for (;;) {
    try {
      const response = await fetch('/events', { cache: 'no-store' });
      if (!response.ok) throw new Error(await response.text());
      const reader = response.body.getReader();
      let buffer = new Uint8Array(0);
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        buffer = takeFrames(append(buffer, value), message);
      }
      statusLine.textContent = 'disconnected';
    } catch (error) {
      statusLine.textContent = `disconnected: ${error.message}`.trim();
    }
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
}
readStream();

// ---------------------------------------------------------------------------------------------
// The mouse: presses, moves while pressed and releases go to the server in order (moves
// coalesced while one is on its way); hovering asks for the help under the pointer.
// ---------------------------------------------------------------------------------------------

function post(path, fields) {
  return fetch(path, { method: 'POST', body: new URLSearchParams(fields) }).catch(() => null);
}

const mouseQueue = [];
let mouseSending = false;

async function pumpMouse() {
  if (mouseSending) return;
  mouseSending = true;
  while (mouseQueue.length) await post('/mouse', mouseQueue.shift());
  mouseSending = false;
}

function sendMouse(kind, x, y) {
  const last = mouseQueue[mouseQueue.length - 1];
  if (kind === 'move' && last && last.kind === 'move') {
    last.x = x;
    last.y = y;
    return;
  }
  mouseQueue.push({ kind, x, y });
  pumpMouse();
}

// The panel pixel under the pointer, whatever size the canvas is shown at.
function panelPoint(e) {
  const r = canvas.getBoundingClientRect();
  return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
          Math.floor((e.clientY - r.top) * canvas.height / r.height)];
}

let pressed = false;
canvas.addEventListener('pointerdown', (e) => {
  if (e.button !== 0) return;
  e.preventDefault();
  canvas.setPointerCapture(e.pointerId);
  pressed = true;
  hideHelp();
  sendMouse('down', ...panelPoint(e));
});
canvas.addEventListener('pointermove', (e) => {
  const [x, y] = panelPoint(e);
  if (pressed) sendMouse('move', x, y);
  else askHelp(x, y, e);
});
function release(e) {
  if (!pressed) return;
  pressed = false;
  sendMouse('up', ...panelPoint(e));
}
canvas.addEventListener('pointerup', release);
canvas.addEventListener('pointercancel', release);
canvas.addEventListener('pointerleave', () => { if (!pressed) hideHelp(); });

let helpWanted = null;  // the latest point to ask about
let helpAsking = false;
let helpShown = '';

function hideHelp() {
  helpWanted = null;
  tooltip.hidden = true;
}

async function askHelp(x, y, e) {
  helpWanted = { x, y, left: e.clientX, top: e.clientY };
  if (helpAsking) return;
  helpAsking = true;
  while (helpWanted) {
    const at = helpWanted;
    let info = {};
    try {
      const response = await fetch(`/help?x=${at.x}&y=${at.y}`);
      info = await response.json();
    } catch (error) {
      info = {};
    }
    if (helpWanted === at) {
      helpWanted = null;
      showHelp(info, at);
    }
  }
  helpAsking = false;
}

function showHelp(info, at) {
  const parts = [];
  if (info.gauge) parts.push(info.gauge);
  if (info.help_id) parts.push(`help ${info.help_id}`);
  if (info.tooltip) parts.push(`“${info.tooltip}”`);
  const text = parts.join(' · ');
  if (text !== helpShown) helpLine.textContent = text || '\u00a0';
  helpShown = text;
  helpLine.dataset.helpId = info.help_id ?? '';
  helpLine.dataset.tooltip = info.tooltip ?? '';
  if (info.tooltip || info.help_id) {
    tooltip.textContent = info.tooltip ?? info.help_id;
    const stage = canvas.parentElement.getBoundingClientRect();
    tooltip.style.left = `${at.left - stage.left + canvas.parentElement.scrollLeft + 14}px`;
    tooltip.style.top = `${at.top - stage.top + canvas.parentElement.scrollTop + 18}px`;
    tooltip.hidden = false;
  } else {
    tooltip.hidden = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------

pauseButton.addEventListener('click', () =>
  post('/control', { action: live.state.paused ? 'resume' : 'pause' }));
stepButton.addEventListener('click', () => post('/control', { action: 'step' }));
simulationButton.addEventListener('click', () =>
  post('/control', { action: live.state.simulation ? 'simulation-off' : 'simulation-on' }));
lightButton.addEventListener('click', () =>
  post('/control', { action: live.state.light === 'day' ? 'night' : 'day' }));
const fitButton = document.getElementById('fit');
fitButton.addEventListener('click', () => {
  const fit = canvas.classList.toggle('fit');
  fitButton.textContent = fit ? '1:1' : 'Fit';
});
