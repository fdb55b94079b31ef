"""`panelrun serve` from the outside, without a browser: where it listens, how it stops, and what
its event stream sends (nothing while nothing changes; only what changed otherwise)."""
import json
import signal
import subprocess
import os
import tempfile
import unittest

import live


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
                ([], 'usage: panelrun serve --panel FILE'),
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
            patch = next(p for m in messages for p in m['patches'])
            self.assertEqual((patch['x'], patch['y'], patch['w']), (460, 20, 250))
            png = server.get(f"/picture/gauge/alt.png?v={patch['v']}")
            self.assertEqual(png[:8], b'\x89PNG\r\n\x1a\n')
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


if __name__ == '__main__':
    live.main(needs_browser=False)
