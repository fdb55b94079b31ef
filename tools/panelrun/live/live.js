// The live panel page: draws what the server's event stream says changed, sends the mouse, and
// keeps the side panel (variables, log, controls) up to date.
'use strict';

const canvas = document.getElementById('panel');
const ctx = canvas.getContext('2d');
const overlay = document.getElementById('overlay');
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
  // What the mouse on the panel does: 'use' presses the gauges; another mode's handlers
  // (live.modes[mode]: down, move, up, each given the panel point and the event) take it instead.
  mode: 'use',
  modes: {},
  overlay,          // a canvas over the panel, at its size, for the workbench to draw on
  // What is drawn on the overlay: functions given its 2D context, drawn in order by
  // live.redrawOverlay() on a cleared canvas. Each part of the workbench adds its own.
  overlayLayers: [],
  listeners: [],    // functions called with every message of the event stream, after it
};
window.live = live;
live.redrawOverlay = () => {
  const context = overlay.getContext('2d');
  context.clearRect(0, 0, overlay.width, overlay.height);
  for (const layer of live.overlayLayers) layer(context);
};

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

// The window list: a click opens or closes a window; "alone" shows it by itself.
function showWindows() {
  windowList.replaceChildren();
  for (const w of live.windows.values()) {
    const item = document.createElement('li');
    item.dataset.window = w.ident;
    item.dataset.index = w.index;
    item.dataset.open = w.open;
    const toggle = document.createElement('button');
    toggle.type = 'button';
    toggle.className = 'toggle';
    toggle.textContent = `${w.ident} ${w.name}`;
    toggle.title = w.open ? 'close this window' : 'open this window';
    toggle.addEventListener('click', () => setWindow(w.index, !w.open));
    const alone = document.createElement('a');
    alone.href = `?window=${w.index}`;
    alone.textContent = 'alone';
    alone.title = 'show this window by itself, scaled to the page';
    item.append(toggle, alone);
    windowList.append(item);
  }
  showClosers();
  showSingle();
}

function setWindow(index, open) {
  return post('/window', { index, open: open ? 1 : 0 });
}

// A close button at the top right of every open pop-up window (one that the panel does not open
// when it starts), placed in shares of the panel so that it follows the panel's scale.
const closers = document.getElementById('closers');
function showClosers() {
  closers.replaceChildren();
  for (const w of live.windows.values()) {
    if (!w.open || w.starts_open) continue;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = '×';
    button.title = `close ${w.name}`;
    button.dataset.window = w.ident;
    button.style.left = `${(w.x + w.w) / canvas.width * 100}%`;
    button.style.top = `${w.y / canvas.height * 100}%`;
    button.addEventListener('click', () => setWindow(w.index, false));
    closers.append(button);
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

// A value as a person reads it: whole numbers as they are, others to six significant digits at
// most (never more than eight decimals), without trailing zeros.
function formatValue(value) {
  if (value === null) return '';
  if (Number.isInteger(value) || !Number.isFinite(value)) return String(value);
  const magnitude = Math.floor(Math.log10(Math.abs(value)));
  const decimals = Math.min(8, Math.max(0, 5 - magnitude));
  return String(Number(value.toFixed(decimals)));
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
  if (v.label && v.key.startsWith('token:')) {
    const key = document.createElement('span');
    key.className = 'key';
    key.textContent = `token ${v.key.slice(6)}`;
    name.append(key);
  }
  const cell = document.createElement('td');
  const input = document.createElement('input');
  input.name = v.key;
  input.addEventListener('focus', () => { input.dataset.editing = '1'; });
  input.addEventListener('blur', () => {
    delete input.dataset.editing;
    input.value = row.dataset.shown;
    input.classList.remove('error');
  });
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') setVariable(v.key, input);
    if (e.key === 'Escape') input.blur();
  });
  const units = document.createElement('span');
  units.className = 'units';
  units.textContent = v.units ?? '';
  const hex = document.createElement('span');
  hex.className = 'hex';
  cell.append(input, ' ', units, ' ', hex);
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
  row.dataset.value = v.value === null ? '' : String(v.value);
  row.dataset.shown = formatValue(v.value);
  const input = row.querySelector('input');
  if (!input.dataset.editing) input.value = row.dataset.shown;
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
  showConnection('live');
  canvas.width = m.width;
  canvas.height = m.height;
  overlay.width = m.width;
  overlay.height = m.height;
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
  for (const listener of live.listeners) listener(m);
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

// A lost connection shows at once and the page reconnects by itself: when the stream ends or
// cannot be opened, the page says so and opens it again a second later. The new stream's hello
// brings the whole state back.
const connectionBanner = document.getElementById('connection');
function showConnection(state) {
  live.connection = state;
  document.body.dataset.connection = state;
  connectionBanner.hidden = state !== 'lost';
}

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
    showConnection('lost');
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
}
showConnection('connecting');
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
// The handlers of the mode the page is in, or null when the mouse uses the panel.
function modeHandlers() {
  return live.mode === 'use' ? null : live.modes[live.mode] ?? null;
}
canvas.addEventListener('pointerdown', (e) => {
  if (e.button !== 0) return;
  e.preventDefault();
  canvas.setPointerCapture(e.pointerId);
  pressed = true;
  hideHelp();
  const handlers = modeHandlers();
  if (handlers) handlers.down?.(panelPoint(e), e);
  else sendMouse('down', ...panelPoint(e));
});
canvas.addEventListener('pointermove', (e) => {
  const [x, y] = panelPoint(e);
  const handlers = modeHandlers();
  if (handlers) handlers.move?.([x, y], e, pressed);
  else if (pressed) sendMouse('move', x, y);
  else askHelp(x, y, e);
});
function release(e) {
  if (!pressed) return;
  pressed = false;
  const handlers = modeHandlers();
  if (handlers) handlers.up?.(panelPoint(e), e);
  else sendMouse('up', ...panelPoint(e));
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
canvas.addEventListener('pointerleave', () => { if (!pressed) canvas.dataset.cursor = ''; });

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
  canvas.dataset.cursor = info.cursor ?? '';
  const parts = [];
  if (info.gauge) parts.push(info.gauge);
  if (info.help_id) parts.push(info.help_name ? `${info.help_name} (${info.help_id})` : `help ${info.help_id}`);
  if (info.tooltip) parts.push(`“${info.tooltip}”`);
  const text = parts.join(' · ');
  if (text !== helpShown) helpLine.textContent = text || '\u00a0';
  helpShown = text;
  helpLine.dataset.helpId = info.help_id ?? '';
  helpLine.dataset.tooltip = info.tooltip ?? '';
  if (info.tooltip || info.help_id) {
    tooltip.textContent = info.tooltip ?? info.help_name ?? info.help_id;
    const stage = tooltip.parentElement;
    const box = stage.getBoundingClientRect();
    tooltip.style.left = `${at.left - box.left + stage.scrollLeft + 14}px`;
    tooltip.style.top = `${at.top - box.top + stage.scrollTop + 18}px`;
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
// The mouse modes: the buttons of #modes name theirs in data-mode.
const modeButtons = document.querySelectorAll('#modes button');
function setMode(mode) {
  if (mode !== 'use' && !live.modes[mode]) return;
  const handlers = modeHandlers();
  handlers?.leave?.();
  live.mode = mode;
  document.body.dataset.mode = mode;
  for (const b of modeButtons) b.setAttribute('aria-pressed', String(b.dataset.mode === mode));
  modeHandlers()?.enter?.();
}
for (const b of modeButtons) b.addEventListener('click', () => setMode(b.dataset.mode));
live.setMode = setMode;
setMode('use');

const fitButton = document.getElementById('fit');
fitButton.addEventListener('click', () => {
  const fit = canvas.classList.toggle('fit');
  board.classList.toggle('fit', fit);
  fitButton.textContent = fit ? '1:1' : 'Fit';
});

// ---------------------------------------------------------------------------------------------
// The side panel: hidden or shown with the button at the stage's corner, resized by dragging its
// edge; both remembered in this browser. A page showing one window starts with it hidden.
// ---------------------------------------------------------------------------------------------

const board = document.getElementById('board');
const side = document.getElementById('side');
const splitter = document.getElementById('splitter');
const sideToggle = document.getElementById('side-toggle');
const kSideWidth = 'panelrun.side.width';
const kSideHidden = 'panelrun.side.hidden';

function store(key, value) {
  try { localStorage.setItem(key, value); } catch (error) { /* storage off: not remembered */ }
}
function stored(key) {
  try { return localStorage.getItem(key); } catch (error) { return null; }
}

function showSide(shown, remember) {
  document.body.classList.toggle('side-hidden', !shown);
  sideToggle.textContent = shown ? '⟩' : '⟨';
  if (remember) store(kSideHidden, shown ? '0' : '1');
  showSingle();
}
sideToggle.addEventListener('click', () =>
  showSide(document.body.classList.contains('side-hidden'), true));

function setSideWidth(width) {
  const w = Math.round(Math.min(Math.max(width, 220), window.innerWidth * 0.8));
  side.style.width = `${w}px`;
  return w;
}
if (stored(kSideWidth)) setSideWidth(Number(stored(kSideWidth)));

splitter.addEventListener('pointerdown', (e) => {
  e.preventDefault();
  splitter.setPointerCapture(e.pointerId);
  splitter.classList.add('dragging');
});
splitter.addEventListener('pointermove', (e) => {
  if (!splitter.classList.contains('dragging')) return;
  setSideWidth(window.innerWidth - e.clientX - splitter.offsetWidth / 2);
  showSingle();
});
function endSplitterDrag() {
  if (!splitter.classList.contains('dragging')) return;
  splitter.classList.remove('dragging');
  store(kSideWidth, String(side.offsetWidth));
}
splitter.addEventListener('pointerup', endSplitterDrag);
splitter.addEventListener('pointercancel', endSplitterDrag);

// ---------------------------------------------------------------------------------------------
// One window alone (?window=N, N its index in the panel file): the panel scaled so that the
// window fills the stage, and cut to the window. The mouse works as on the whole panel.
// ---------------------------------------------------------------------------------------------

const params = new URLSearchParams(location.search);
live.single = params.has('window') ? Number(params.get('window')) : null;
const windowClosed = document.getElementById('window-closed');

function showSingle() {
  if (live.single === null) return;
  const w = live.windows.get(live.single);
  const stage = tooltip.parentElement;
  if (!w) {
    windowClosed.textContent = `The panel has no window ${live.single}.`;
    windowClosed.hidden = live.windows.size === 0;
    board.hidden = true;
    return;
  }
  document.title = `${w.name}: panel, live`;
  board.hidden = false;
  windowClosed.hidden = w.open;
  windowClosed.textContent = `${w.name} (${w.ident}) is closed.`;
  const scale = Math.min(stage.clientWidth / w.w, stage.clientHeight / w.h);
  const left = (stage.clientWidth - w.w * scale) / 2 - w.x * scale;
  const top = (stage.clientHeight - w.h * scale) / 2 - w.y * scale;
  canvas.style.width = `${canvas.width * scale}px`;
  canvas.style.height = `${canvas.height * scale}px`;
  board.style.left = `${left}px`;
  board.style.top = `${top}px`;
  board.style.clipPath = `inset(${w.y * scale}px ${(canvas.width - w.x - w.w) * scale}px ` +
      `${(canvas.height - w.y - w.h) * scale}px ${w.x * scale}px)`;
  live.singleScale = scale;
}

if (live.single !== null) {
  document.body.classList.add('single');
  showSide(false, false);
  window.addEventListener('resize', showSingle);
} else {
  showSide(stored(kSideHidden) !== '1', false);
}
