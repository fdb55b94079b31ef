#!/usr/bin/env python3
"""The live panel under load: `panelrun serve` with the whole aircraft (the demo panel where the
aircraft is missing), and a client that reads the event stream and fetches every picture it
names, as the page does. Two phases: idle (the simulation model off: nothing moves) and flying
(the model on, flying a climbing right turn: 500 ft/min at the standard rate). For each: host
updates a second held, ticks that ended late, messages and bytes sent a second, pictures a second,
and the CPU the server process used (100% = one core).

  live_benchmark.py [--smoke] [--seconds N] [--panel FILE --script FILE] [PANELRUN]

Not a test: the figures depend on the machine and what else runs on it."""
import argparse
import http.client
import json
import os
import queue
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATE = 18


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

    def control(self, action):
        c = self.connection()
        c.request('POST', '/control', urllib.parse.urlencode({'action': action}),
                  {'Content-Type': 'application/x-www-form-urlencoded',
                   'Origin': f'http://{self.url.hostname}:{self.url.port}'})
        c.getresponse().read()
        c.close()

    def stats(self):
        c = self.connection()
        c.request('GET', '/stats')
        stats = json.loads(c.getresponse().read())
        c.close()
        return stats

    def cpu_seconds(self):
        with open(f'/proc/{self.process.pid}/stat') as f:
            fields = f.read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')

    def stop(self):
        self.process.send_signal(signal.SIGINT)
        return self.process.wait(10)


class Page:
    """Reads the event stream and fetches each picture it names, in order, as the page does."""

    def __init__(self, server):
        self.server = server
        self.pictures = queue.Queue()
        self.messages = 0
        self.patches = 0
        self.fetched = 0
        self.received = 0
        self.hello = threading.Event()
        threading.Thread(target=self._stream, daemon=True).start()
        threading.Thread(target=self._fetch, daemon=True).start()

    def _stream(self):
        sock = socket.create_connection((self.server.url.hostname, self.server.url.port))
        sock.sendall(b'GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n')
        buffer = b''
        while True:
            data = sock.recv(1 << 16)
            if not data:
                return
            self.received += len(data)
            buffer += data
            while b'\n\n' in buffer:
                event, buffer = buffer.split(b'\n\n', 1)
                start = event.find(b'data: ')
                if start < 0:
                    continue
                message = json.loads(event[start + 6:])
                self.messages += 1
                self.patches += len(message['patches'])
                for patch in message['patches']:
                    self.pictures.put(f"/picture/{urllib.parse.quote(patch['key'])}.png"
                                      f"?v={patch['v']}")
                if message['type'] == 'hello':
                    self.hello.set()

    def _fetch(self):
        c = self.server.connection()
        while True:
            path = self.pictures.get()
            for attempt in range(2):
                try:
                    c.request('GET', path)
                    self.received += len(c.getresponse().read())
                    break
                except (http.client.HTTPException, OSError):
                    # The server closed a connection that stayed idle: open another.
                    c.close()
                    c = self.server.connection()
            self.fetched += 1


def measure(server, page, seconds):
    stats0, cpu0, t0 = server.stats(), server.cpu_seconds(), time.monotonic()
    messages0, patches0, fetched0 = page.messages, page.patches, page.fetched
    time.sleep(seconds)
    stats1, cpu1, t1 = server.stats(), server.cpu_seconds(), time.monotonic()
    wall = t1 - t0
    return {
        'seconds': round(wall, 2),
        'updates_per_second': round((stats1['updates'] - stats0['updates']) / wall, 2),
        'late_ticks': stats1['late_ticks'] - stats0['late_ticks'],
        'messages_per_second': round((page.messages - messages0) / wall, 2),
        'bytes_sent_per_second': round((stats1['sent_bytes'] - stats0['sent_bytes']) / wall),
        'pictures_per_second': round((page.patches - patches0) / wall, 2),
        'fetched_per_second': round((page.fetched - fetched0) / wall, 2),
        'tick_ms': round(1000 * (stats1['busy_seconds'] - stats0['busy_seconds']) /
                         max(1, stats1['ticks'] - stats0['ticks']), 3),
        'server_cpu_percent': round(100 * (cpu1 - cpu0) / wall, 1),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('panelrun', nargs='?',
                        default=os.path.join(ROOT, 'build', 'tools', 'panelrun', 'panelrun'))
    parser.add_argument('--panel')
    parser.add_argument('--script')
    parser.add_argument('--seconds', type=float, default=10)
    parser.add_argument('--smoke', action='store_true', help='two seconds a phase')
    args = parser.parse_args()
    panel, script = (args.panel, args.script) if args.panel else default_panel()
    seconds = 2 if args.smoke else args.seconds

    # The panel's values, then the model's targets: a climbing right turn.
    with tempfile.NamedTemporaryFile('w', suffix='.panel', delete=False) as flying:
        if script:
            with open(script) as values:
                flying.write(values.read() + '\n')
        flying.write('sim climb 500\nsim turn 3\n')
    server = Server(args.panelrun, panel, flying.name)
    try:
        page = Page(server)
        if not page.hello.wait(30):
            sys.exit('live_benchmark: no page message within 30 s')
        server.control('simulation-off')
        time.sleep(2)  # the script's log and the last moving pictures pass
        results = {'idle': measure(server, page, seconds)}
        server.control('simulation-on')
        results['flying'] = measure(server, page, seconds)
    finally:
        status = server.stop()
        os.unlink(flying.name)
    print(f'live panel: {os.path.relpath(panel, ROOT)}, {seconds:g} s a phase, '
          f'{RATE} updates a second wanted')
    columns = list(results['idle'])[1:]
    print(f"{'phase':8}" + ''.join(f'{c:>22}' for c in columns))
    for phase, r in results.items():
        print(f'{phase:8}' + ''.join(f'{r[c]:>22}' for c in columns))
    print(json.dumps({'live_benchmark': results, 'exit_status': status}))
    return 0 if status == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
