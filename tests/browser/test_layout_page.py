"""Layout mode in headless Chromium: dragging a gauge moves it, dragging its corner resizes it in
its proportions; on release the page posts /layout, the panel file's line takes the new numbers
and the page's picture shows the gauge there; "Undo move" puts it back. On a copy of the test
panel in a temporary folder."""
import base64
import os
import shutil
import tempfile

import live

# The canvas's RGBA bytes of a region, base64.
REGION_BYTES = '''
const [x, y, w, h] = arguments;
const data = document.getElementById('panel').getContext('2d').getImageData(x, y, w, h).data;
let text = '';
for (let i = 0; i < data.length; i += 0x8000)
  text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return btoa(text);
'''


class LayoutPageTest(live.BrowserCase):
    def setUp(self):
        folder = tempfile.mkdtemp(prefix='gauge-layout-')
        self.addCleanup(shutil.rmtree, folder, True)
        self.panel = os.path.join(folder, 'panel.ini')
        shutil.copyfile(live.PANEL, self.panel)
        self.server = live.Server(panel=self.panel)
        self.addCleanup(self.server.__exit__)
        # Paused, the picture changes only where a gauge moves.
        self.assertEqual(self.server.post('/control', action='pause'), 204)
        self.driver.get(self.server.url)
        self.settle(1)
        self.canvas = self.driver.find_element('id', 'panel')
        self.driver.find_element('css selector', '#modes button[data-mode="layout"]').click()
        live.wait_until(lambda: self.js('return live.mode') == 'layout', 'layout mode')

    def settle(self, hellos):
        live.wait_until(lambda: self.js('return live.hellos >= arguments[0] && '
                                        'live.pending === 0 && live.drawn >= 1', hellos),
                        'the page to draw the panel')

    def gauge(self, alias):
        return self.js('return live.gauges.find((g) => g.alias === arguments[0])', alias)

    def line(self, key):
        with open(self.panel) as f:
            return next(line.rstrip('\n') for line in f if line.startswith(key))

    def region(self, x, y, w, h):
        return base64.b64decode(self.js(REGION_BYTES, x, y, w, h))

    def drag(self, x, y, dx, dy):
        """Presses at panel pixel (x, y), moves by (dx, dy) panel pixels in steps, releases."""
        from selenium.webdriver.common.action_chains import ActionChains
        shown = self.canvas.size
        scale = shown['width'] / int(self.canvas.get_attribute('width'))
        start = (int((x + 0.5) * scale - shown['width'] / 2),
                 int((y + 0.5) * scale - shown['height'] / 2))
        answers = self.js('return live.layout.answers')
        chain = ActionChains(self.driver, duration=0).move_to_element_with_offset(
            self.canvas, *start).click_and_hold()
        # In steps that add up to the whole move.
        steps, done = 4, (0, 0)
        for i in range(1, steps + 1):
            to = (round(dx * scale * i / steps), round(dy * scale * i / steps))
            chain.move_by_offset(to[0] - done[0], to[1] - done[1])
            done = to
        chain.release().perform()
        live.wait_until(lambda: self.js('return live.layout.answers') > answers,
                        'the answer to /layout')
        return self.js('return live.layout.last')

    def test_dragging_a_gauge_moves_it_in_the_file_and_the_picture(self):
        alt = self.gauge('alt')
        before = self.region(alt['x'], alt['y'], alt['w'], alt['h'])
        # The outlines are drawn on the overlay.
        self.assertTrue(self.js('return live.overlay.getContext("2d")'
                                '.getImageData(arguments[0], arguments[1], 1, 1).data[3] > 0',
                                alt['x'] + 1, alt['y'] + 1))
        last = self.drag(alt['x'] + 100, alt['y'] + 100, 80, 12)
        self.assertEqual(last['status'], 200, last['body'])
        self.assertEqual(self.line('gauge03'),
                         'gauge03    = Tarvic0!Altimetro as alt, 540, 32, 250')
        self.assertIn('540', self.driver.find_element('id', 'layout-result').text)
        self.assertEqual(self.driver.find_element('id', 'layout-file').text, self.panel)
        # The page is sent the whole panel again: the gauge shows at its new place.
        self.settle(2)
        moved = self.gauge('alt')
        self.assertEqual((moved['x'], moved['y'], moved['w']), (540, 32, 250))
        live.wait_until(lambda: self.region(540, 32, alt['w'], alt['h']) == before,
                        'the altimeter drawn at its new place')

        # "Undo move" puts it back, in the file and on the page.
        self.driver.find_element('id', 'layout-undo').click()
        live.wait_until(lambda: self.js('return live.layout.undo') == 0, 'the undo')
        self.assertEqual(self.line('gauge03'),
                         'gauge03    = Tarvic0!Altimetro as alt, 460, 20, 250')
        self.settle(3)
        live.wait_until(lambda: self.region(alt['x'], alt['y'], alt['w'], alt['h']) == before,
                        'the altimeter drawn at its old place')

    def test_dragging_the_corner_resizes_in_proportion(self):
        alt = self.gauge('alt')
        corner = (alt['x'] + alt['w'] - 3, alt['y'] + alt['h'] - 3)
        last = self.drag(*corner, -50, 0)
        self.assertEqual(last['status'], 200, last['body'])
        self.assertEqual(self.line('gauge03'),
                         'gauge03    = Tarvic0!Altimetro as alt, 460, 20, 200')
        self.settle(2)
        resized = self.gauge('alt')
        self.assertEqual((resized['x'], resized['y'], resized['w'], resized['h']),
                         (460, 20, 200, int(alt['own_h'] * 200 / alt['own_w'] + 0.5)))

    def test_a_drag_stays_within_the_gauges_window(self):
        alt = self.gauge('alt')
        last = self.drag(alt['x'] + 20, alt['y'] + 20, 200, -30)
        self.assertEqual(last['status'], 200, last['body'])
        # The main panel is 820 wide: the box stops at its right edge and its top.
        self.assertEqual(self.line('gauge03'),
                         f'gauge03    = Tarvic0!Altimetro as alt, {820 - alt["w"]}, 0, 250')


if __name__ == '__main__':
    live.main(needs_browser=True)
