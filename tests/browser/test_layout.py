"""Layout mode from the outside: `POST /layout` places a gauge anew, live and in the panel file
(one line changed, every other byte kept), undoes it byte for byte, refuses what it cannot place
with the reason and leaves the panel and the file as they were. Every test works on a copy of the
test panel in a temporary folder."""
import difflib
import io
import json
import os
import shutil
import subprocess
import tempfile
import unittest

import live

try:
    from PIL import Image, ImageChops
except ImportError:
    Image = None

ALT_LINE = 'gauge03    = Tarvic0!Altimetro as alt, {x}, {y}, {width}'


def panel_copy(test):
    """A copy of the test panel in a temporary folder of its own, removed after the test."""
    folder = tempfile.mkdtemp(prefix='gauge-layout-')
    test.addCleanup(shutil.rmtree, folder, True)
    panel = os.path.join(folder, 'panel.ini')
    shutil.copyfile(live.PANEL, panel)
    return panel


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def changed_lines(before, after):
    """The lines that differ, as (old, new) pairs, for two texts of the same number of lines."""
    a, b = before.decode().splitlines(True), after.decode().splitlines(True)
    assert len(a) == len(b), (len(a), len(b))
    return [(x, y) for x, y in zip(a, b) if x != y]


def picture(server):
    """The panel as the renderer draws it now, in RGB: ImageChops.difference(...).getbbox() of
    two RGBA pictures would see their alpha alone."""
    return Image.open(io.BytesIO(server.get('/picture/panel.png'))).convert('RGB')


class LayoutTest(unittest.TestCase):
    def setUp(self):
        self.panel = panel_copy(self)
        self.server = live.Server(panel=self.panel)
        self.addCleanup(self.server.__exit__)
        # Paused, the picture changes only where a gauge moves.
        self.assertEqual(self.server.post('/control', action='pause'), 204)

    def layout(self, **fields):
        """(status, answer: a dict for 200, the reason's text otherwise)."""
        status, _, body = self.server.request('/layout',
                                              '&'.join(f'{k}={v}' for k, v in fields.items())
                                              .encode())
        return status, json.loads(body) if status == 200 else body.decode()

    def test_a_move_is_written_back_with_exactly_one_line_changed(self):
        before, shown = read(self.panel), picture(self.server)
        self.assertEqual(json.loads(self.server.get('/layout')),
                         {'file': self.panel, 'undo': 0})
        status, answer = self.layout(gauge='alt', x=540, y=30)
        self.assertEqual(status, 200, answer)
        self.assertEqual(answer, {'gauge': 'alt', 'window': 0, 'x': 540, 'y': 30, 'width': 250,
                                  'height': answer['height'], 'panel_x': 540, 'panel_y': 30,
                                  'file': self.panel, 'line': 13,
                                  'text': ALT_LINE.format(x=540, y=30, width=250), 'undo': 1})
        after = read(self.panel)
        self.assertEqual(changed_lines(before, after),
                         [(ALT_LINE.format(x=460, y=20, width=250) + '\n',
                           ALT_LINE.format(x=540, y=30, width=250) + '\n')])
        # One line of the unified diff taken out, one put in.
        diff = [line for line in difflib.unified_diff(before.decode().splitlines(),
                                                      after.decode().splitlines(), lineterm='')
                if line[:1] in '+-' and line[:3] not in ('+++', '---')]
        self.assertEqual(len(diff), 2, diff)

        # The picture changed where the gauge was and where it went, nowhere else; the new
        # place shows what the old one did.
        moved = picture(self.server)
        h = answer['height']
        box = ImageChops.difference(shown, moved).getbbox()
        self.assertIsNotNone(box)
        self.assertTrue(460 <= box[0] and box[2] <= 540 + 250 and 20 <= box[1]
                        and box[3] <= 30 + h, box)
        self.assertEqual(list(shown.crop((460, 20, 710, 20 + h)).getdata()),
                         list(moved.crop((540, 30, 790, 30 + h)).getdata()))
        self.assertEqual(json.loads(self.server.get('/layout'))['undo'], 1)

    def test_a_width_resizes_in_proportion_and_pages_get_the_new_boxes(self):
        stream = live.EventStream(self.server)
        [hello] = stream.next()
        alt = next(g for g in hello['gauges'] if g['alias'] == 'alt')
        before = read(self.panel)
        status, answer = self.layout(gauge='alt', x=460, y=20, width=200)
        self.assertEqual(status, 200, answer)
        self.assertEqual((answer['width'], answer['height']),
                         (200, int(alt['own_h'] * 200 / alt['own_w'] + 0.5)))
        self.assertEqual(changed_lines(before, read(self.panel)),
                         [(ALT_LINE.format(x=460, y=20, width=250) + '\n',
                           ALT_LINE.format(x=460, y=20, width=200) + '\n')])
        # Every page is sent the whole panel again, with the new box.
        hellos = live.wait_until(
            lambda: [m for m in stream.next() if m['type'] == 'hello'], 'a second hello')
        alt = next(g for g in hellos[-1]['gauges'] if g['alias'] == 'alt')
        self.assertEqual((alt['x'], alt['y'], alt['w'], alt['h']),
                         (460, 20, 200, answer['height']))
        # The mouse and the help take the new box at once: below it is bare panel now.
        self.assertEqual(json.loads(self.server.get(f'/help?x=465&y={20 + answer["height"] + 5}')),
                         {})
        stream.close()

    def test_undo_restores_the_file_byte_for_byte_and_the_box(self):
        original, shown = read(self.panel), picture(self.server)
        self.assertEqual(self.layout(gauge='alt', x=500, y=30)[0], 200)
        once = read(self.panel)
        self.assertEqual(self.layout(gauge='com2', x=30, y=160, width=380)[0], 200)
        status, answer = self.layout(undo=1)
        self.assertEqual(status, 200, answer)
        self.assertEqual((answer['gauge'], answer['x'], answer['y'], answer['width'],
                          answer['undo']), ('com2', 20, 150, 420, 1))
        self.assertEqual(read(self.panel), once)
        status, answer = self.layout(undo=1)
        self.assertEqual((status, answer['gauge'], answer['x'], answer['undo']),
                         (200, 'alt', 460, 0))
        self.assertEqual(read(self.panel), original)
        self.assertEqual(ImageChops.difference(shown, picture(self.server)).getbbox(), None)
        self.assertEqual(self.layout(undo=1), (400, 'nothing to undo\n'))

    def test_refuses_what_it_cannot_place_and_changes_nothing(self):
        original, shown = read(self.panel), picture(self.server)
        cases = [
            ({'gauge': 'nope', 'x': 1, 'y': 1}, 'no gauge "nope"'),
            ({'gauge': 'alt', 'x': 600, 'y': 20}, 'does not lie within its window'),
            ({'gauge': 'alt', 'x': -1, 'y': 20}, 'does not lie within its window'),
            ({'gauge': 'alt', 'x': 460, 'y': 400}, 'does not lie within its window'),
            # In window 1003 (300 x 300), not in the main panel's coordinates.
            ({'gauge': 'alt_big', 'x': 30, 'y': 10}, 'does not lie within its window'),
            ({'gauge': 'alt', 'x': 460, 'y': 20, 'width': 400}, 'does not lie within its window'),
            ({'gauge': 'alt', 'x': 460, 'y': 20, 'width': 0}, 'gauge width'),
            ({'gauge': 'alt', 'x': 0, 'y': 0, 'width': 5000}, 'gauge width'),
            ({'gauge': 'alt', 'x': 20000, 'y': 0}, 'gauge x'),
            ({'gauge': 'alt', 'x': '7a', 'y': 20}, 'x: '),
            ({'gauge': 'alt', 'x': '1.5', 'y': 20}, 'x: '),
            ({'gauge': 'alt', 'x': 460, 'y': ''}, 'y: '),
            ({'gauge': 'alt', 'x': 460, 'y': 20, 'width': 'wide'}, 'width: '),
            ({'gauge': 'alt', 'y': 20}, 'missing x'),
            ({'x': 1, 'y': 20}, 'missing gauge'),
            ({}, 'missing gauge'),
            ({'undo': 2}, 'undo is 1'),
            ({'undo': 1}, 'nothing to undo'),
        ]
        for fields, reason in cases:
            with self.subTest(fields=fields):
                status, why = self.layout(**fields)
                self.assertEqual(status, 400, why)
                self.assertIn(reason, why)
        self.assertEqual(read(self.panel), original)
        self.assertEqual(ImageChops.difference(shown, picture(self.server)).getbbox(), None)
        self.assertEqual(json.loads(self.server.get('/layout'))['undo'], 0)

    def test_a_file_changed_since_it_was_read_is_refused_409(self):
        # A comment put above the gauges: the altimeter's line is now the one after it.
        edited = read(self.panel).replace(b'gauge00 ', b'; moved by hand\ngauge00 ')
        with open(self.panel, 'wb') as f:
            f.write(edited)
        status, why = self.layout(gauge='alt', x=470, y=20)
        self.assertEqual(status, 409, why)
        self.assertIn('no longer the line of gauge "alt"', why)
        self.assertEqual(read(self.panel), edited)
        # And an undo whose line was edited since it was written.
        with open(self.panel, 'wb') as f:
            f.write(read(live.PANEL))
        self.assertEqual(self.layout(gauge='alt', x=470, y=20)[0], 200)
        with open(self.panel, 'ab') as f:
            f.write(b'\n')
        hand = read(self.panel).replace(b'as alt, 470', b'as alt, 471')
        with open(self.panel, 'wb') as f:
            f.write(hand)
        status, why = self.layout(undo=1)
        self.assertEqual(status, 409, why)
        self.assertEqual(read(self.panel), hand)

    def test_a_panel_file_that_cannot_be_written_leaves_the_live_panel_unchanged(self):
        folder = os.path.dirname(self.panel)
        if os.geteuid() == 0:
            # Root writes in any folder: the folder is made a file system of its own, read-only.
            mounted = subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=1m', 'tmpfs', folder],
                                     capture_output=True)
            if mounted.returncode != 0:
                self.skipTest('cannot mount a tmpfs here')
            self.addCleanup(subprocess.run, ['umount', '-l', folder])
            self.server.stop()
            shutil.copyfile(live.PANEL, self.panel)
            subprocess.run(['mount', '-o', 'remount,ro', folder], check=True)
            self.server = live.Server(panel=self.panel)
            self.addCleanup(self.server.__exit__)
            self.assertEqual(self.server.post('/control', action='pause'), 204)
        else:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)
        original, shown = read(self.panel), picture(self.server)
        status, why = self.layout(gauge='alt', x=500, y=30)
        self.assertEqual(status, 500, why)
        self.assertIn('cannot write the panel file', why)
        self.assertIn('the gauge stays where it was', why)
        self.assertEqual(read(self.panel), original)
        self.assertEqual(ImageChops.difference(shown, picture(self.server)).getbbox(), None)
        self.assertEqual(json.loads(self.server.get('/layout'))['undo'], 0)
        self.assertEqual(self.layout(undo=1), (400, 'nothing to undo\n'))


if __name__ == '__main__':
    if Image is None:
        print('skipped: python3-pil is not installed')
        raise SystemExit(live.SKIP)
    live.main(needs_browser=False)
