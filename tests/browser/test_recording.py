"""The live page's recording without a browser: what `GET /recording.panel` says after a known
series of actions, its cap, and the replay of a recording through `panelrun render` to the very
picture the live panel shows."""
import io
import json
import os
import re
import subprocess
import tempfile
import unittest

import live

try:
    from PIL import Image, ImageChops
except ImportError:
    Image = None

# COM1's tuning knob, up half (it repeats while held), at its gauge pixel and on the panel: the
# radio is placed at (20, 20) at its own size.
KNOB = (130, 64)
KNOB_ON_PANEL = (150, 84)


def counts(server):
    return json.loads(server.get('/recording'))


def settle(server):
    """Waits for two ticks: the mouse posted before is applied by then."""
    ticks = server.stats()['ticks']
    live.wait_until(lambda: server.stats()['ticks'] >= ticks + 2, 'two ticks')


def steps(server, n):
    """n updates of the paused panel, one at a time (steps asked for within one tick are one)."""
    for _ in range(n):
        updates = server.stats()['updates']
        assert server.post('/control', action='step') == 204
        live.wait_until(lambda: server.stats()['updates'] == updates + 1, 'the step')


def mouse(server, kind, x, y):
    assert server.post('/mouse', kind=kind, x=x, y=y) == 204
    settle(server)


def page_lines(script):
    """The lines of the script after its '# On the page:' line."""
    return script.split('# On the page:\n', 1)[1].splitlines()


class RecordingTest(unittest.TestCase):
    def test_lists_each_action_with_the_updates_between_them(self):
        with live.Server() as server:
            self.assertEqual(server.post('/control', action='pause'), 204)
            settle(server)
            before = page_lines(server.get('/recording.panel').decode())
            self.assertEqual(counts(server)['actions'], 0)
            self.assertRegex('\n'.join(before), r'^(update \d+)?$')

            mouse(server, 'down', *KNOB_ON_PANEL)
            steps(server, 10)
            mouse(server, 'up', *KNOB_ON_PANEL)
            steps(server, 2)
            self.assertEqual(server.request('/variable', b'key=named:my+var&value=1.5&'
                                                         b'key=token:0x4A&value=2500')[0], 204)
            self.assertEqual(server.post('/window', index=1, open=1), 204)
            for action in ('night', 'simulation-off', 'simulation-on'):
                self.assertEqual(server.post('/control', action=action), 204)
            steps(server, 1)
            # Over the throttle (which takes drags) the pointer moves at every update, up and back.
            mouse(server, 'down', 550, 480)
            for y in (474, 468, 474):
                mouse(server, 'move', 550, y)
                steps(server, 1)
            mouse(server, 'up', 550, 474)
            # A press still held when the recording is fetched, three updates on.
            mouse(server, 'down', *KNOB_ON_PANEL)
            steps(server, 3)

            script = server.get('/recording.panel').decode()
            self.assertEqual(server.stats()['updates'], counts(server)['updates'])
            self.assertEqual(counts(server)['actions'], 9)
            lines = page_lines(script)[len(before):]
            drag = lines[9:-3]
            self.assertEqual(lines[:9] + lines[-3:], [
                f'click com1 {KNOB[0]} {KNOB[1]} hold 10 person',
                'update 2',
                'named "my var" 1.5',
                'set 74 2500',
                'window 1 open',
                'light night',
                'sim off',
                'sim resume',
                'update 1',
                '# the press still held:',
                f'press com1 {KNOB[0]} {KNOB[1]} person',
                'hold 3',
            ])
            # Moved back to a point it was at, the path is no straight drag: press, then a move
            # and one hold for each update.
            self.assertRegex(drag[0] if drag else '', r'^press knobs \d+ \d+$')
            self.assertEqual([re.sub(r'\d+', 'N', line) for line in drag[1:]],
                             ['move N N', 'hold N'] * 3 + ['release'])
            # The header names the panel and how to replay it; serve's light and model and its
            # script come before the page's actions.
            self.assertIn(f'--panel {live.PANEL} --script recording.panel -o out.png', script)
            self.assertIn(f"\nlight day\nsim on\n\n# serve's script, {live.VALUES}:\n", script)
            self.assertIn('\nset 74 2600\n', script)

    def test_is_cut_at_its_cap_and_says_where(self):
        with live.Server() as server:
            # Each post sets a dozen variables with long names: some 3.7 KiB of lines.
            names = [f'named:{"v" * 300}{i}' for i in range(12)]
            body = '&'.join(f'key={name}&value={i}' for i, name in enumerate(names)).encode()
            self.assertLessEqual(len(body), 4096)
            while not counts(server)['cut']:
                self.assertEqual(server.request('/variable', body)[0], 204)
            at_cut = counts(server)
            self.assertLessEqual(at_cut['bytes'], 1 << 20)
            self.assertGreater(at_cut['bytes'], (1 << 20) - 400)
            # What comes after is left out, but the updates go on being counted.
            self.assertEqual(server.post('/window', index=1, open=1), 204)
            settle(server)
            after = counts(server)
            self.assertEqual((after['actions'], after['bytes']),
                             (at_cut['actions'], at_cut['bytes']))
            self.assertGreater(after['updates'], at_cut['updates'])
            script = server.get('/recording.panel').decode()
            self.assertNotIn('window 1 open', script)
            self.assertRegex(script, r'\n# The recording was cut at update \d+, after '
                             f'{at_cut["actions"]} actions: it keeps at most 1048576 bytes')
            self.assertTrue(script.endswith('nor a press held then.\n'))

    @unittest.skipIf(Image is None, 'python3-pil is not installed')
    def test_replays_to_the_picture_the_live_panel_shows(self):
        with live.Server() as server, tempfile.TemporaryDirectory() as tmp:
            # Running in real time: a held press on the repeating knob, a drag on the throttle,
            # a variable, a window opened, the light, the model off and on.
            server.post('/mouse', kind='down', x=KNOB_ON_PANEL[0], y=KNOB_ON_PANEL[1])
            live.wait_until(lambda: counts(server)['updates'] > 20, 'the knob held')
            server.post('/mouse', kind='up', x=KNOB_ON_PANEL[0], y=KNOB_ON_PANEL[1])
            server.post('/mouse', kind='down', x=550, y=480)
            for y in range(478, 440, -3):
                server.post('/mouse', kind='move', x=550, y=y)
                settle(server)
            server.post('/mouse', kind='up', x=550, y=440)
            self.assertEqual(server.post('/variable', key='token:74', value='3100'), 204)
            self.assertEqual(server.post('/window', index=1, open=1), 204)
            settle(server)
            self.assertEqual(server.post('/control', action='night'), 204)
            self.assertEqual(server.post('/control', action='simulation-off'), 204)
            settle(server)
            self.assertEqual(server.post('/control', action='simulation-on'), 204)
            # Paused, then stepped, with a press on the knob held across the steps.
            self.assertEqual(server.post('/control', action='pause'), 204)
            mouse(server, 'down', *KNOB_ON_PANEL)
            steps(server, 9)
            mouse(server, 'up', *KNOB_ON_PANEL)
            steps(server, 2)
            mouse(server, 'down', *KNOB_ON_PANEL)
            steps(server, 8)

            text = self.assert_replays(server, live.PANEL, tmp)
            for form in ('click com1', 'window 1 open', 'light night', 'set 74 3100'):
                self.assertIn(form, text)

    @unittest.skipIf(Image is None, 'python3-pil is not installed')
    def test_replays_the_whole_aircraft_flying(self):
        aircraft = os.path.join(live.HERE, '..', '..', 'examples', 'aircraft')
        panel = os.path.join(aircraft, 'panel.ini')
        with live.Server(panel=panel, script=os.path.join(aircraft, 'flight.panel')) as server, \
                tempfile.TemporaryDirectory() as tmp:
            stream = live.EventStream(server)
            [hello] = stream.next(timeout=30)
            stream.close()
            xpdr = next(g for g in hello['gauges'] if g['alias'] == 'xpdr')
            closed = next(w for w in hello['windows'] if not w['open'])
            # Five points along the transponder pressed and held some ten updates each, in real
            # time: knobs that repeat among them.
            for i in range(1, 6):
                x, y = xpdr['x'] + xpdr['w'] * i // 6, xpdr['y'] + xpdr['h'] * 2 // 3
                mouse(server, 'down', x, y)
                updates = server.stats()['updates']
                live.wait_until(lambda: server.stats()['updates'] >= updates + 10, 'a hold')
                mouse(server, 'up', x, y)
            self.assertEqual(server.post('/window', index=closed['index'], open=1), 204)
            self.assertEqual(server.post('/variable', key='token:74', value='6000'), 204)
            self.assertEqual(server.post('/control', action='pause'), 204)
            steps(server, 3)
            text = self.assert_replays(server, panel, tmp)
            self.assertIn(f"window {closed['index']} open", text)
            self.assertEqual(len(re.findall(r'\nclick xpdr \d+ \d+ hold \d+', text)), 5, text)

    def assert_replays(self, server, panel, tmp):
        """Fetches the live picture and the recording, replays it and compares the two; returns
        the recording."""
        shown = Image.open(io.BytesIO(server.get('/picture/panel.png'))).convert('RGBA')
        script = os.path.join(tmp, 'recording.panel')
        with open(script, 'wb') as f:
            f.write(server.get('/recording.panel'))
        replayed = os.path.join(tmp, 'out.png')
        run = subprocess.run([os.environ['PANELRUN'], 'render', '--panel', panel,
                              '--script', script, '-o', replayed],
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        picture = Image.open(replayed).convert('RGBA')
        self.assertEqual(picture.size, shown.size)
        self.assertIsNone(ImageChops.difference(picture, shown).getbbox(),
                          'the replayed picture differs from the live one')
        with open(script) as f:
            return f.read()


if __name__ == '__main__':
    live.main(needs_browser=False)
