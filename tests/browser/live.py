"""What the live page's tests share: `panelrun serve` on a free port, stopped whatever happens,
its event stream read raw, and headless Chromium driven by Selenium.

The tests run with Debian's /usr/bin/python3 (python3-selenium, python3-pil); without Chromium,
its driver or those modules they exit with status 77, which CTest reports as skipped."""
import json
import os
import queue
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
PANEL = os.path.join(HERE, 'panel.ini')
VALUES = os.path.join(HERE, 'values.panel')
CHROMEDRIVER = '/usr/bin/chromedriver'
SKIP = 77


def wait_until(predicate, what, timeout=10.0, interval=0.05):
    """Polls until predicate() is true and returns its value; fails naming `what`."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f'timed out after {timeout} s waiting for {what}')
        time.sleep(interval)


class Server:
    """`panelrun serve` on a free port (or the one given), for a `with` block."""

    def __init__(self, *extra, panel=PANEL, script=VALUES, port=0):
        args = [os.environ['PANELRUN'], 'serve', '--panel', panel, '--port', str(port), *extra]
        if script:
            args += ['--script', script]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.url = None
        end = time.monotonic() + 60
        while self.url is None:
            try:
                line = self.lines.get(timeout=max(0.1, end - time.monotonic()))
            except queue.Empty:
                self.kill()
                raise AssertionError('panelrun serve printed no URL within 60 s')
            if line is None:
                status = self.process.wait()
                why = self.process.stderr.read()
                self._close()
                raise AssertionError(f'panelrun serve ended (status {status}) before it '
                                     f'listened: {why}')
            if line.startswith('{"serve":'):
                self.url = json.loads(line)['serve']
        self.port = int(urllib.parse.urlsplit(self.url).port)

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.stop()

    def stop(self, sig=signal.SIGINT, timeout=10):
        """Sends the signal and returns the exit status; kills it if it does not stop in time."""
        self.process.send_signal(sig)
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError(f'panelrun serve did not stop within {timeout} s of {sig!r}')
        self._close()
        return status

    def kill(self):
        self.process.kill()
        self.process.wait()
        self._close()

    def _close(self):
        self.reader.join(5)
        self.process.stdout.close()
        self.process.stderr.close()

    def get(self, path):
        with urllib.request.urlopen(self.url + path.lstrip('/'), timeout=10) as r:
            return r.read()

    def request(self, path, data=None, headers=None, origin=True):
        """(status, headers, body) of a request to the server, refusals included. A POST carries
        the page's own Origin, as the page's requests do, unless `headers` names another or
        `origin` is false."""
        split = urllib.parse.urlsplit(self.url)
        headers = dict(headers or {})
        if data is not None and origin:
            headers.setdefault('Origin', f'{split.scheme}://{split.netloc}')
        url = f'{split.scheme}://{split.netloc}/{path.lstrip("/")}'
        request = urllib.request.Request(url, data, headers)
        try:
            with urllib.request.urlopen(request, timeout=10) as r:
                return r.status, r.headers, r.read()
        except urllib.error.HTTPError as e:
            return e.code, e.headers, e.read()

    def post(self, path, **fields):
        return self.request(path, urllib.parse.urlencode(fields).encode())[0]

    def stats(self):
        return json.loads(self.get('/stats'))


class EventStream:
    """The server's event stream read off a socket: messages as dicts (each patch's picture in
    its "bytes"), and the bytes that came."""

    def __init__(self, server, receive_buffer=None):
        """receive_buffer: the socket's receive buffer in bytes, small for a page that reads
        little."""
        self.sock = socket.socket()
        if receive_buffer:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        self.sock.settimeout(10)
        self.sock.connect(('127.0.0.1', server.port))
        self.sock.sendall(b'GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n')
        self.buffer = b''
        self.received = 0
        head = self._until(b'\r\n\r\n', 10)
        assert b' 200 ' in head.split(b'\r\n')[0], head
        assert b'application/octet-stream' in head, head
        self.frames = b''  # the stream's bytes, its chunks joined

    def close(self):
        self.sock.close()

    def _fill(self, timeout):
        self.sock.settimeout(timeout)
        data = self.sock.recv(65536)
        if not data:
            raise EOFError('the event stream ended')
        self.received += len(data)
        self.buffer += data

    def _until(self, mark, timeout):
        end = time.monotonic() + timeout
        while mark not in self.buffer:
            self._fill(max(0.001, end - time.monotonic()))
        part, self.buffer = self.buffer.split(mark, 1)
        return part

    def next(self, timeout=5):
        """The messages of the next chunk; socket.timeout when none comes in time (what came of
        it is kept)."""
        end = time.monotonic() + timeout
        while True:
            line = self.buffer.find(b'\r\n')
            if line >= 0:
                size, start = int(self.buffer[:line], 16), line + 2
                if len(self.buffer) >= start + size + 2:
                    self.frames += self.buffer[start:start + size]
                    self.buffer = self.buffer[start + size + 2:]
                    messages = self._take_frames()
                    if messages:
                        return messages
                    continue
            self._fill(max(0.001, end - time.monotonic()))

    def _take_frames(self):
        """The whole frames received: the lengths of the JSON and of the pictures (4 bytes
        each, big-endian), the JSON, the pictures in the order of its patches."""
        messages = []
        while len(self.frames) >= 8:
            json_bytes = int.from_bytes(self.frames[:4], 'big')
            picture_bytes = int.from_bytes(self.frames[4:8], 'big')
            end = 8 + json_bytes + picture_bytes
            if len(self.frames) < end:
                break
            message = json.loads(self.frames[8:8 + json_bytes])
            at = 8 + json_bytes
            for patch in message['patches']:
                patch['bytes'] = self.frames[at:at + patch['size']]
                at += patch['size']
            assert at == end, message
            messages.append(message)
            self.frames = self.frames[end:]
        return messages

    def until_silent(self, seconds=1.0):
        """Every message until none comes for that long."""
        messages = []
        while True:
            try:
                messages += self.next(timeout=seconds)
            except socket.timeout:
                return messages

    def read_for(self, seconds):
        """Every message that comes in that many seconds."""
        messages, end = [], time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                messages += self.next(timeout=max(0.001, end - time.monotonic()))
            except socket.timeout:
                pass
        return messages

    def silent_for(self, seconds):
        """True when not one byte comes for that long."""
        try:
            self._fill(seconds)
        except socket.timeout:
            return True
        return False


def browser_missing():
    """Why the browser tests cannot run here, or None."""
    try:
        import selenium  # noqa: F401
        import PIL  # noqa: F401
    except ImportError as e:
        return f'{e.name} is not installed (python3-selenium, python3-pil)'
    if not os.path.exists(CHROMEDRIVER) or not shutil.which('chromium'):
        return 'chromium and chromium-driver are not installed'
    return None


def chromium(tmpdir, width=1600, height=900):
    """Headless Chromium at one device pixel per CSS pixel, its temporary files in `tmpdir` (it
    leaves some behind even when it quits)."""
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    options = Options()
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                     '--force-device-scale-factor=1', '--hide-scrollbars',
                     f'--window-size={width},{height}'):
        options.add_argument(argument)
    service = Service(CHROMEDRIVER, env={**os.environ, 'TMPDIR': tmpdir})
    return webdriver.Chrome(service=service, options=options)


class BrowserCase(unittest.TestCase):
    """Tests that share one headless Chromium (chromium()), made before the first and quit after
    the last; js() runs a script in the page."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix='gauge-chromium-')
        cls.driver = chromium(cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.tmp.cleanup()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)


def main(needs_browser):
    if needs_browser:
        why = browser_missing()
        if why:
            print(f'skipped: {why}')
            sys.exit(SKIP)
    if 'PANELRUN' not in os.environ:
        print('PANELRUN must name the panelrun binary', file=sys.stderr)
        sys.exit(2)
    unittest.main(verbosity=2)
