// The Workbench's recording line: how many actions and updates the server has recorded since it
// started (GET /recording, once a second while the page is shown), and the link that downloads
// them as a panel script (GET /recording.panel, with the page's cookie).
'use strict';

(() => {
  const counts = document.getElementById('recording-counts');
  const kPollMs = 1000;
  let asking = false;

  function show(r) {
    const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
    let text = `${plural(r.actions, 'action')}, ${plural(r.updates, 'update')}`;
    if (r.cut) text += ' (cut: it is full, what follows is not recorded)';
    counts.textContent = text;
    counts.dataset.actions = r.actions;
    counts.dataset.updates = r.updates;
    counts.dataset.cut = r.cut;
  }

  async function poll() {
    if (asking || document.hidden) return;
    asking = true;
    try {
      const answer = await fetch('/recording', { cache: 'no-store' });
      if (answer.ok) show(await answer.json());
    } catch (e) {
      // The connection banner says when the server is away; the next poll tries again.
    } finally {
      asking = false;
    }
  }

  poll();
  setInterval(poll, kPollMs);
})();
