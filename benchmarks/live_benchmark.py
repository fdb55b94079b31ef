#!/usr/bin/env python3
"""The live panel under load: `panelrun serve` with the whole aircraft (the demo panel where the
aircraft is missing) flying a climbing right turn (500 ft/min at the standard rate), and pages
that read the event stream and take every picture it names, as the page does. One server per
case: no page (the cost of the panel alone), 1, 2, 4 and 8 pages, and 4 pages that never read
beside a fifth that reads. In every case but the first, one reading page clicks the altimeter's
dial, which opens or closes the altimeter's pop-up, twice a second.

For each case: click-to-picture (from the click's request to the window's change and its pictures
in hand; median and worst), ticks that ended late, the server's memory (resident set at the start
and at most), and per reading page bytes and pictures a second, and the server's CPU (100% = one
core) in all and per page beyond the panel's own (the no-page case).

  live_benchmark.py [--smoke] [--seconds N] [--panel FILE --script FILE] [PANELRUN]

Not a test: the figures depend on the machine and what else runs on it."""
import argparse
import http.client
import json
import os
import queue
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATE = 18
POPUP = 1003  # the altimeter's pop-up, toggled by the altimeter's upper dial


def default_panel():
    for name, script in (('aircraft', 'flight.panel'), ('demo', 'demo.panel')):
        panel = os.path.join(ROOT, 'examples', name, 'panel.ini')
        if os.path.exists(panel):
            return panel, os.path.join(ROOT, 'examples', name, script)
    sys.exit('live_benchmark: no example panel found')


class Server:
    def __init__(self, panelrun, panel, script):
        args = [panelrun, 'serve', '--panel', panel, '--port', '0']
        if script:
            args += ['--script', script]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        for line in self.process.stdout:
            if line.startswith('{"serve":'):
                self.url = urllib.parse.urlsplit(json.loads(line)['serve'])
                break
        else:
            sys.exit('live_benchmark: panelrun serve did not start')
        threading.Thread(target=self.process.stdout.read, daemon=True).start()

    def connection(self):
        return http.client.HTTPConnection(self.url.hostname, self.url.port, timeout=10)

    def request(self, method, path, fields=None):
        c = self.connection()
        try:
            body = urllib.parse.urlencode(fields) if fields else None
            c.request(method, path, body, {'Content-Type': 'application/x-www-form-urlencoded',
                                             'Origin': f'http://{self.url.hostname}:{self.url.port}'})
            response = c.getresponse()
            return response.status, response.read()
        finally:
            c.close()

    def stats(self):
        return json.loads(self.request('GET', '/stats')[1])

    def cpu_seconds(self):
        with open(f'/proc/{self.process.pid}/stat') as f:
            fields = f.read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')

    def rss_mb(self):
        with open(f'/proc/{self.process.pid}/status') as f:
            for line in f:
                if line.startswith('VmRSS:'):
                    return int(line.split()[1]) / 1024
        return 0.0

    def stop(self):
        self.process.send_signal(signal.SIGINT)
        try:
            return self.process.wait(15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return 'killed'


class Page:
    """Reads the event stream and takes each picture it names, in order, as the page does: with
    the message, or fetched (/picture/KEY.png) on a connection it keeps where the stream only
    names them (the server-sent events of earlier builds). A page that never reads opens the
    stream and reads nothing more."""

    def __init__(self, server, reads=True):
        self.server = server
        self.pictures = queue.Queue()
        self.messages = self.patches = self.received = 0
        self.hello = threading.Event()
        self.gauges = {}
        self.windows = {}
        self.window_seen = None  # called with each message that changes the pop-up
        self.sock = socket.create_connection((server.url.hostname, server.url.port))
        self.sock.sendall(b'GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n')
        if reads:
            threading.Thread(target=self._stream, daemon=True).start()
            threading.Thread(target=self._fetch, daemon=True).start()

    def _stream(self):
        raw, head, payload, frames = b'', None, b'', None
        while True:
            try:
                data = self.sock.recv(1 << 16)
            except OSError:
                return
            if not data:
                return
            self.received += len(data)
            raw += data
            if head is None:
                if b'\r\n\r\n' not in raw:
                    continue
                head, raw = raw.split(b'\r\n\r\n', 1)
                frames = b'application/octet-stream' in head
            # The chunks of the response joined.
            while True:
                line = raw.find(b'\r\n')
                if line < 0:
                    break
                size = int(raw[:line], 16)
                if len(raw) < line + 2 + size + 2:
                    break
                payload += raw[line + 2:line + 2 + size]
                raw = raw[line + 2 + size + 2:]
            payload = self._frames(payload) if frames else self._events(payload)

    def _frames(self, payload):
        """Frames: the lengths of the JSON and the pictures, the JSON, the pictures."""
        while len(payload) >= 8:
            json_bytes = int.from_bytes(payload[:4], 'big')
            end = 8 + json_bytes + int.from_bytes(payload[4:8], 'big')
            if len(payload) < end:
                break
            self._message(json.loads(payload[8:8 + json_bytes]))
            payload = payload[end:]
        return payload

    def _events(self, payload):
        """Server-sent events, each picture fetched by its name."""
        while b'\n\n' in payload:
            event, payload = payload.split(b'\n\n', 1)
            if event.startswith(b'data: '):
                self._message(json.loads(event[6:]))
        return payload

    def _message(self, message):
        self.messages += 1
        self.patches += len(message['patches'])
        if message['type'] == 'hello':
            self.gauges = {g['alias']: g for g in message['gauges']}
            self.windows = {w['index']: w['ident'] for w in message['windows']}
            self.hello.set()
        done = threading.Event()
        fetched = [p for p in message['patches'] if 'size' not in p]
        if fetched:
            for patch in fetched:
                self.pictures.put(f"/picture/{urllib.parse.quote(patch['key'])}.png"
                                  f"?v={patch['v']}")
            self.pictures.put(done)
        else:
            done.set()
        if self.window_seen and any(self.windows.get(w['index']) == POPUP
                                    for w in message['windows']):
            self.window_seen(done)

    def _fetch(self):
        c = self.server.connection()
        while True:
            path = self.pictures.get()
            if isinstance(path, threading.Event):
                path.set()
                continue
            for attempt in range(2):
                try:
                    c.request('GET', path)
                    self.received += len(c.getresponse().read())
                    break
                except (http.client.HTTPException, OSError):
                    # The server closed a connection that stayed idle: open another.
                    c.close()
                    c = self.server.connection()

    def click_to_picture(self):
        """Clicks the altimeter's dial; the seconds until the pop-up's change and its pictures
        are in hand, or None when they do not come within 5 s."""
        alt = self.gauges['alt']
        x = int(alt['x'] + 150 * alt['w'] / alt['own_w'])
        y = int(alt['y'] + 60 * alt['h'] / alt['own_h'])
        seen = queue.Queue()
        self.window_seen = seen.put
        start = time.monotonic()
        try:
            for kind in ('down', 'up'):
                self.server.request('POST', '/mouse', {'kind': kind, 'x': x, 'y': y})
            done = seen.get(timeout=5)
            if not done.wait(5):
                return None
            return time.monotonic() - start
        except (queue.Empty, OSError, http.client.HTTPException):
            return None
        finally:
            self.window_seen = None

    def close(self):
        self.sock.close()


def run_case(args, panel, script, reading, stalled, seconds):
    server = Server(args.panelrun, panel, script)
    pages = []
    try:
        start_rss = server.rss_mb()
        for _ in range(stalled):
            pages.append(Page(server, reads=False))
        readers = [Page(server) for _ in range(reading)]
        pages += readers
        for page in readers:
            if not page.hello.wait(30):
                return {'error': 'no hello within 30 s'}
        time.sleep(2)  # the script's log and the first whole pictures pass
        stats0, cpu0, t0 = server.stats(), server.cpu_seconds(), time.monotonic()
        received0 = [p.received for p in readers]
        patches0 = [p.patches for p in readers]
        clicks, missed, peak_rss = [], 0, server.rss_mb()
        while time.monotonic() - t0 < seconds:
            if readers:
                took = readers[0].click_to_picture()
                if took is None:
                    missed += 1
                else:
                    clicks.append(took)
            peak_rss = max(peak_rss, server.rss_mb())
            time.sleep(max(0.0, 0.5 - (clicks[-1] if clicks else 0)))
        stats1, cpu1, t1 = server.stats(), server.cpu_seconds(), time.monotonic()
        peak_rss = max(peak_rss, server.rss_mb())
        wall = t1 - t0
        per_page = lambda now, before: (statistics.mean(
            (n - b) / wall for n, b in zip(now, before)) if readers else 0)
        return {
            'pages': reading,
            'stalled': stalled,
            'click_ms': round(1000 * statistics.median(clicks)) if clicks else None,
            'click_worst_ms': round(1000 * max(clicks)) if clicks else None,
            'clicks_missed': missed,
            'late_ticks': stats1['late_ticks'] - stats0['late_ticks'],
            'updates_per_second': round((stats1['updates'] - stats0['updates']) / wall, 1),
            'rss_start_mb': round(start_rss, 1),
            'rss_peak_mb': round(peak_rss, 1),
            'bytes_per_second': round(per_page([p.received for p in readers], received0)),
            'pictures_per_second': round(per_page([p.patches for p in readers], patches0), 1),
            'cpu_percent': round(100 * (cpu1 - cpu0) / wall, 1),
        }
    except (OSError, http.client.HTTPException, ValueError) as e:
        return {'pages': reading, 'stalled': stalled, 'error': f'{type(e).__name__}: {e}'}
    finally:
        for page in pages:
            page.close()
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('panelrun', nargs='?',
                        default=os.path.join(ROOT, 'build', 'tools', 'panelrun', 'panelrun'))
    parser.add_argument('--panel')
    parser.add_argument('--script')
    parser.add_argument('--seconds', type=float, default=10)
    parser.add_argument('--smoke', action='store_true', help='two seconds a case')
    args = parser.parse_args()
    panel, script = (args.panel, args.script) if args.panel else default_panel()
    seconds = 2 if args.smoke else args.seconds
    # Stopped by SIGTERM (a time limit), it still stops its servers and removes its script.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    # The panel's values, then the model's targets: a climbing right turn.
    with tempfile.NamedTemporaryFile('w', suffix='.panel', delete=False) as flying:
        if script:
            with open(script) as values:
                flying.write(values.read() + '\n')
        flying.write('sim climb 500\nsim turn 3\n')
    cases = [(0, 0), (1, 0), (2, 0), (4, 0), (8, 0), (1, 4)]
    results = []
    try:
        for reading, stalled in cases:
            results.append(run_case(args, panel, flying.name, reading, stalled, seconds))
    finally:
        os.unlink(flying.name)
    base = results[0].get('cpu_percent', 0)
    for r in results:
        if r.get('pages') and 'cpu_percent' in r:
            r['cpu_per_page_percent'] = round((r['cpu_percent'] - base) / r['pages'], 1)
    print(f'live panel: {os.path.relpath(panel, ROOT)} flying, {seconds:g} s a case, '
          f'{RATE} updates a second wanted; bytes, pictures a second for each reading page')
    columns = ['click_ms', 'click_worst_ms', 'clicks_missed', 'late_ticks', 'updates_per_second',
               'rss_start_mb', 'rss_peak_mb', 'bytes_per_second', 'pictures_per_second',
               'cpu_percent', 'cpu_per_page_percent']
    print(f"{'case':16}" + ''.join(f'{c:>15}' for c in columns))
    for r in results:
        name = f"{r['pages']} page{'s' if r['pages'] != 1 else ''}" + (
            f" +{r['stalled']} stalled" if r.get('stalled') else '')
        if 'error' in r:
            print(f"{name:16} {r['error']}")
        else:
            print(f'{name:16}' + ''.join(f"{str(r.get(c, '')):>15}" for c in columns))
    print(json.dumps({'live_benchmark': results}))
    failed = [r for r in results if 'error' in r]
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
