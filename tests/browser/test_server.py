"""`panelrun serve` from the outside, without a browser: where it listens, how it stops, what its
event stream sends (nothing while nothing changes; only what changed otherwise), and what each
page may cost it."""
import io
import json
import signal
import socket
import subprocess
import os
import tempfile
import time
import unittest
import urllib.parse

import live

try:
    from PIL import Image
except ImportError:
    Image = None


def assemble(messages):
    """The panel as the page draws it: each message's pictures in order over those before."""
    [hello] = [m for m in messages[:1] if m['type'] == 'hello']
    canvas = Image.new('RGBA', (hello['width'], hello['height']))
    for m in messages:
        for p in m['patches']:
            picture = Image.open(io.BytesIO(p['bytes'])).convert('RGBA')
            assert picture.size == (p['w'], p['h']), p
            # In place of what was there, or over it: its pixels are transparent or opaque.
            canvas.paste(picture, (p['x'], p['y']), picture if p['over'] else None)
    return canvas


def differing(a, b):
    """The pixels that differ between two RGBA pictures (transparent ones alike whatever their
    colour)."""
    assert a.size == b.size, (a.size, b.size)
    clear = lambda pixel: (0, 0, 0, 0) if pixel[3] == 0 else pixel
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if clear(p) != clear(q))


def flying_script(test):
    """The test panel's values with a climb: the altimeter moves at nearly every update."""
    with tempfile.NamedTemporaryFile('w', suffix='.panel', delete=False) as script:
        with open(live.VALUES) as values:
            script.write(values.read() + '\nsim climb 1000\n')
    test.addCleanup(os.unlink, script.name)
    return script.name


class ServeTest(unittest.TestCase):
    def test_listens_on_loopback_only_and_refuses_a_port_in_use(self):
        with live.Server() as first:
            self.assertTrue(first.url.startswith('http://127.0.0.1:'))
            # The listening socket in the kernel's table: 127.0.0.1 (0100007F), state LISTEN (0A).
            with open('/proc/net/tcp') as table:
                rows = [line.split() for line in table.readlines()[1:]]
            listening = [r[1] for r in rows if r[3] == '0A' and r[1].endswith(f':{first.port:04X}')]
            self.assertEqual(listening, [f'0100007F:{first.port:04X}'])

            second = subprocess.run(
                [os.environ['PANELRUN'], 'serve', '--panel', live.PANEL, '--port',
                 str(first.port)], capture_output=True, text=True, timeout=60)
            self.assertEqual(second.returncode, 2)
            self.assertIn(f'127.0.0.1:{first.port}', second.stderr)
            self.assertIn('in use', second.stderr)
            self.assertNotIn('serve', second.stdout)
            # The first one still serves.
            self.assertIn(b'<canvas', first.get('/'))

    def test_refuses_what_it_cannot_serve_with_status_2(self):
        missing = os.path.join(live.HERE, 'no_such_panel.ini')
        for args, message in (
                ([], 'missing --panel FILE'),
                (['--panel', live.PANEL, '--lisen', '0.0.0.0'], "did you mean '--listen'"),
                (['--panel', live.PANEL, '--listen', 'example.org'], 'example.org'),
                (['--panel', missing], 'no_such_panel.ini'),
                (['--panel', live.PANEL, '--port', '70000'], '70000'),
                (['--panel', live.PANEL, '--light', 'dusk'], 'dusk')):
            with self.subTest(args=args):
                run = subprocess.run([os.environ['PANELRUN'], 'serve', *args],
                                     capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 2)
                self.assertIn(message, run.stderr)
                self.assertEqual(run.stdout, '')

    def test_stops_cleanly_on_sigint_and_sigterm_with_a_page_connected(self):
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=sig.name), live.Server() as server:
                stream = live.EventStream(server)
                stream.next()
                self.assertEqual(server.stop(sig, timeout=5), 0)
                stream.close()

    def test_idle_sends_nothing_and_a_change_sends_only_its_gauge(self):
        with live.Server() as server:
            stream = live.EventStream(server)
            [hello] = stream.next()
            self.assertEqual(hello['type'], 'hello')
            self.assertEqual((hello['width'], hello['height']), (1120, 540))
            self.assertEqual([p['key'] for p in hello['patches']], ['panel'])
            self.assertEqual(len(server.get(f"/picture/panel.png?v={hello['patches'][0]['v']}")
                                 [:8]), 8)
            # Let the first ticks' messages (the script's log) pass, then nothing at all.
            while not stream.silent_for(1.0):
                stream.next()
            self.assertTrue(stream.silent_for(1.5), 'bytes sent while nothing changed')

            # The altimeter reads token 74; the one in the closed window 1003 is not sent.
            self.assertEqual(server.post('/variable', key='token:74', value='3000'), 204)
            messages = stream.next()
            while not stream.silent_for(1.0):
                messages += stream.next()
            keys = {p['key'] for m in messages for p in m['patches']}
            self.assertEqual(keys, {'gauge/alt'})
            # Only the part that changed (the needles), within the gauge's box, as a WebP.
            patch = next(p for m in messages for p in m['patches'])
            self.assertTrue(460 <= patch['x'] and patch['x'] + patch['w'] <= 460 + 250, patch)
            self.assertTrue(20 <= patch['y'] and patch['y'] + patch['h'] <= 20 + 250, patch)
            self.assertLess(patch['w'] * patch['h'], 250 * 250 // 2)
            webp = patch['bytes']
            self.assertEqual((webp[:4], webp[8:12]), (b'RIFF', b'WEBP'))
            changed = {v['key']: v['value'] for m in messages for v in m['vars']}
            self.assertEqual(changed, {'token:74': 3000})
            stream.close()

    def test_the_model_flies_until_switched_off_and_on_again(self):
        # The test panel's values with a climb: the altitude moves at every update, the
        # altimeter's picture at every whole foot.
        with tempfile.NamedTemporaryFile('w', suffix='.panel', delete=False) as script:
            with open(live.VALUES) as values:
                script.write(values.read() + '\nsim climb 1000\n')
        self.addCleanup(os.unlink, script.name)
        with live.Server(script=script.name) as server:
            stream = live.EventStream(server)
            [hello] = stream.next()
            self.assertTrue(hello['state']['simulation'])
            def moved(messages):
                self.assertTrue(all('token:74' in {v['key'] for v in m['vars']} for m in messages))
                return sum(1 for m in messages if 'gauge/alt' in {p['key'] for p in m['patches']})
            self.assertGreaterEqual(moved(sum((stream.next() for _ in range(30)), [])), 5)
            self.assertEqual(server.post('/control', action='simulation-off'), 204)
            messages = []
            while not stream.silent_for(1.0):
                messages += stream.next()
            self.assertFalse(messages[-1]['state']['simulation'])
            self.assertEqual(server.post('/control', action='simulation-on'), 204)
            resumed = sum((stream.next() for _ in range(30)), [])
            self.assertTrue(resumed[0]['state']['simulation'])
            self.assertGreaterEqual(moved(resumed), 5)
            stream.close()

    def test_serves_the_whole_aircraft(self):
        aircraft = os.path.join(live.HERE, '..', '..', 'examples', 'aircraft')
        with live.Server(panel=os.path.join(aircraft, 'panel.ini'),
                         script=os.path.join(aircraft, 'flight.panel')) as server:
            stream = live.EventStream(server)
            [hello] = stream.next(timeout=30)
            self.assertEqual((hello['width'], hello['height']), (2300, 1260))
            self.assertEqual(len({g['alias'] for g in hello['gauges']}), len(hello['gauges']))
            self.assertGreaterEqual(len(hello['gauges']), 81)
            self.assertEqual({w['ident'] for w in hello['windows'] if w['open']}, {0, 65})
            self.assertEqual(server.get(f"/picture/panel.png?v={hello['patches'][0]['v']}")[:4],
                             b'\x89PNG')
            # Its script gives the gauges every variable they read: no notes.
            log = hello['log'] + [e for _ in range(20) for m in stream.next() for e in m['log']]
            self.assertEqual([e['text'] for e in log if e['kind'] == 'note'], [])
            stream.close()

    def test_refuses_bad_requests_with_the_reason(self):
        with live.Server() as server:
            self.assertEqual(server.post('/variable', key='token:74', value='high'), 400)
            self.assertEqual(server.post('/variable', key='volume', value='1'), 400)
            self.assertEqual(server.post('/mouse', kind='wheel', x=1, y=1), 400)
            self.assertEqual(server.post('/control', action='rewind'), 400)
            self.assertEqual(server.post('/control', action='pause'), 204)
            # A page makes a bounded number of variables of its own; setting them again is free.
            for first in (0, 128):
                pairs = [(k, v) for i in range(first, first + 128)
                         for k, v in (('key', f'named:page{i}'), ('value', '1'))]
                body = urllib.parse.urlencode(pairs).encode()
                got = server.request('/variable', body)
                self.assertEqual(got[0], 204, got[2])
            status, _, why = server.request('/variable', b'key=simvar:ONE MORE&value=1')
            self.assertEqual((status, b'at most 256' in why), (400, True), why)
            self.assertEqual(server.post('/variable', key='named:page7', value='2'), 204)
            for fields, status in (({'index': 2, 'open': 1}, 400), ({'index': 1, 'open': 'yes'}, 400),
                                   ({'index': -1, 'open': 0}, 400), ({'open': 1}, 400),
                                   ({'index': 1, 'open': 1}, 204)):
                with self.subTest(window=fields):
                    self.assertEqual(server.post('/window', **fields), status)

    def test_says_what_it_shows_by_name(self):
        with live.Server() as server:
            # The help by the host's name for its id, and the cursor of the area a press there
            # reaches (panel pixels: COM1's tuning knob, the audio panel's marker key, between
            # the gauges).
            for (x, y), expected in (
                    ((150, 84), {'gauge': 'com1', 'help_id': '0xA701',
                                 'help_name': 'COM1 tuning knob', 'tooltip': None,
                                 'cursor': 'up'}),
                    ((90, 354), {'gauge': 'audio', 'help_id': None, 'help_name': None,
                                 'tooltip': 'MARKER SOUND TOGGLE', 'cursor': 'hand'}),
                    ((450, 520), {})):
                with self.subTest(at=(x, y)):
                    self.assertEqual(json.loads(server.get(f'/help?x={x}&y={y}')), expected)
            # Variables by the host's names and units.
            stream = live.EventStream(server)
            [hello] = stream.next()
            named = {v['key']: (v['label'], v.get('units')) for v in hello['vars']}
            self.assertEqual(named['token:74'], ('altitude', 'ft'))
            self.assertEqual(named['token:23'], ('COM1 frequency', 'packed, leading 1'))
            stream.close()

    def test_answers_only_its_own_host_and_changes_only_from_its_own_page(self):
        with live.Server() as server:
            for what, path, data, headers, status in (
                    ('the page', '/', None, {}, 200),
                    ('localhost', '/stats', None, {'Host': f'localhost:{server.port}'}, 200),
                    ('a rebound name', '/', None, {'Host': f'evil.example:{server.port}'}, 403),
                    ('a post from the page', '/control', b'action=pause', {}, 204),
                    ('a cross-site form', '/control', b'action=resume',
                     {'Origin': 'http://evil.example'}, 403),
                    ('a post without Origin', '/variable', b'key=token:74&value=1', None, 403),
                    ('a body past the cap', '/variable', b'key=token:74&value=' + b'1' * 5000,
                     {}, 413),
                    ('headers past the cap', '/stats', None,
                     {'X-Pad-1': 'x' * 5000, 'X-Pad-2': 'x' * 5000}, 431)):
                with self.subTest(what):
                    got = server.request(path, data, headers, origin=headers is not None)
                    self.assertEqual(got[0], status, got[2])
            # The refused requests changed nothing: the panel is still paused.
            stream = live.EventStream(server)
            self.assertTrue(stream.next()[0]['state']['paused'])
            stream.close()

    def test_beyond_loopback_every_request_needs_the_printed_token(self):
        with live.Server('--listen', '0.0.0.0') as server:
            split = urllib.parse.urlsplit(server.url)
            token = urllib.parse.parse_qs(split.query)['token'][0]
            self.assertEqual(len(token), 64)
            self.assertEqual(server.request('/stats')[0], 401)
            status, headers, body = server.request('/?token=' + token)
            self.assertEqual(status, 200)
            self.assertIn(b'<canvas', body)
            cookie = headers['Set-Cookie'].split(';')[0]
            self.assertEqual(cookie, 'panel_token=' + token)
            self.assertEqual(server.request('/stats', headers={'Cookie': cookie})[0], 200)
            self.assertEqual(server.request('/stats', headers={'Cookie': 'panel_token=x'})[0], 401)
            self.assertEqual(server.request('/control', b'action=pause',
                                            {'Cookie': cookie})[0], 204)


class ClientsTest(unittest.TestCase):
    """What pages may cost: a bounded number, each a bounded queue, none that stops reading kept,
    and a page that falls behind sent newer pictures in place of older ones."""

    @unittest.skipIf(Image is None, 'python3-pil is not installed')
    def test_a_page_reading_or_behind_assembles_the_picture_the_renderer_draws(self):
        with live.Server() as server:
            reader = live.EventStream(server)
            messages = reader.next()
            gauges = {g['alias']: g for g in messages[0]['gauges']}
            # A page with a small receive buffer that reads nothing while the panel changes: its
            # connection fills with the first whole panels, and what comes after waits.
            behind = live.EventStream(server, receive_buffer=4096)
            behind_messages = behind.next()
            messages += reader.until_silent()

            # The whole panel five times (the light), the altimeter in steps, window 1003 opened
            # by the altimeter's dial over the panel, a radio's readout.
            alt = gauges['alt']
            dial = [int(alt['x'] + 150 * alt['w'] / alt['own_w']),
                    int(alt['y'] + 60 * alt['h'] / alt['own_h'])]
            for action in ('night', 'day', 'night', 'day', 'night'):
                self.assertEqual(server.post('/control', action=action), 204)
                time.sleep(0.15)
            for value in (3000, 3150, 4500, 4700, 5900):
                self.assertEqual(server.post('/variable', key='token:74', value=value), 204)
                time.sleep(0.06)
            for kind in ('down', 'up'):
                self.assertEqual(server.post('/mouse', kind=kind, x=dial[0], y=dial[1]), 204)
            self.assertEqual(server.post('/variable', key='token:23', value='0x2280'), 204)
            self.assertEqual(server.post('/control', action='pause'), 204)
            messages += reader.until_silent(1.5)
            behind_messages += behind.until_silent(2.0)
            self.assertTrue(any(w['open'] for m in messages[1:] for w in m['windows']))

            drawn = Image.open(io.BytesIO(server.get('/picture/panel.png'))).convert('RGBA')
            for page, got in (('reading', messages), ('behind', behind_messages)):
                with self.subTest(page=page):
                    self.assertEqual(differing(assemble(got), drawn), 0)
            # The page behind was sent fewer pictures: newer ones in place of older.
            count = lambda got: sum(len(m['patches']) for m in got)
            self.assertLess(count(behind_messages), count(messages))
            self.assertGreater(server.stats()['merged'], 0)
            reader.close()
            behind.close()

    def test_pages_beyond_the_cap_are_refused_and_other_requests_still_answered(self):
        with live.Server() as server:
            streams = [live.EventStream(server) for _ in range(16)]
            for stream in streams:
                self.assertEqual(stream.next()[0]['type'], 'hello')
            with self.assertRaises(live.urllib.error.HTTPError) as refused:
                server.get('/events')
            self.assertEqual(refused.exception.code, 503)
            self.assertIn(b'too many pages open (at most 16)', refused.exception.read())
            # Requests still answered at once with every page connected.
            start = time.monotonic()
            for _ in range(20):
                self.assertIn(b'<canvas', server.get('/'))
                self.assertEqual(server.post('/control', action='step'), 204)
            self.assertLess(time.monotonic() - start, 5)
            # A page that leaves makes room for another.
            streams.pop().close()
            live.wait_until(lambda: server.stats()['pages'] == 15, 'the page that left gone')
            streams.append(live.EventStream(server))
            self.assertEqual(streams[-1].next()[0]['type'], 'hello')
            for stream in streams:
                stream.close()

    def test_a_page_that_reads_nothing_is_dropped_and_one_that_reads_is_kept(self):
        with live.Server(script=flying_script(self)) as server:
            reader = live.EventStream(server)
            reader.next()
            stalled = live.EventStream(server, receive_buffer=4096)
            stalled.next()
            # Whole panels (the light switched) fill the stalled page's connection; it is dropped
            # some seconds later, the other page still served.
            for action in ('night', 'day') * 3:
                self.assertEqual(server.post('/control', action=action), 204)
                reader.read_for(0.2)
            end = time.monotonic() + 30
            while server.stats()['pages'] != 1:
                self.assertLess(time.monotonic(), end, 'the page that reads nothing kept')
                reader.read_for(0.5)
            self.assertTrue(reader.read_for(1.0), 'no message for the page that reads')
            with self.assertRaises((EOFError, ConnectionError)):
                stalled.read_for(3.0)
            reader.close()
            stalled.close()


if __name__ == '__main__':
    live.main(needs_browser=False)
