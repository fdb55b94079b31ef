"""The workbench on the live page in headless Chromium: the click areas drawn over the panel with
their details on hover, following the windows; the inspect mode, whose click on a gauge shows
its elements and areas instead of pressing it; and the failure switches, whose failures the
inspector marks."""
import json

import live

# The overlay's alpha at a panel pixel.
OVERLAY_ALPHA = '''
const [x, y] = arguments;
return live.overlay.getContext('2d').getImageData(x, y, 1, 1).data[3];
'''
# The overlay's RGBA at a panel pixel.
OVERLAY_PIXEL = '''
const [x, y] = arguments;
return Array.from(live.overlay.getContext('2d').getImageData(x, y, 1, 1).data);
'''


class WorkbenchPageTest(live.BrowserCase):
    def setUp(self):
        self.server = live.Server()
        self.addCleanup(self.server.__exit__)
        self.driver.get(self.server.url)
        live.wait_until(lambda: self.js('return live.hellos >= 1 && live.pending === 0 && '
                                        'live.drawn >= 1'), 'the page to draw the panel')
        self.canvas = self.driver.find_element('id', 'panel')

    def find(self, selector):
        return self.driver.find_element('css selector', selector)

    def finds(self, selector):
        return self.driver.find_elements('css selector', selector)

    def attribute(self, selector, name):
        """An attribute of the element a selector finds now (the lists are redrawn whole)."""
        return self.js('return document.querySelector(arguments[0])?.getAttribute(arguments[1])',
                       selector, name)

    def offset(self, x, y):
        """A panel pixel's centre as an offset from the canvas's centre (Selenium's origin)."""
        shown = self.canvas.size
        scale = shown['width'] / int(self.canvas.get_attribute('width'))
        return (int((x + 0.5) * scale - shown['width'] / 2),
                int((y + 0.5) * scale - shown['height'] / 2))

    def actions(self):
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.driver, duration=0)

    def areas(self, gauge):
        return [a for a in self.js('return live.inspect.areas') if a['gauge'] == gauge]

    def test_click_areas_are_drawn_with_details_on_hover_and_follow_the_windows(self):
        self.assertEqual(self.js(OVERLAY_ALPHA, 100, 100), 0)
        toggle = self.find('#areas-toggle')
        toggle.click()
        self.assertEqual(toggle.get_attribute('aria-pressed'), 'true')
        live.wait_until(lambda: self.areas('com1'), 'the click areas of com1')
        self.assertFalse(self.find('#areas-legend').get_attribute('hidden'))
        served = json.loads(self.server.get('/areas'))['areas']
        self.assertEqual(self.js('return live.inspect.areas'), served)

        # Drawn over each area of com1; nothing where the panel has none (its bottom right).
        for area in self.areas('com1'):
            x, y, w, h = area['panel']
            with self.subTest(area=area['box']):
                self.assertGreater(self.js(OVERLAY_ALPHA, x + w // 2, y + h // 2), 0)
        self.assertEqual(self.js(OVERLAY_ALPHA, 815, 535), 0)

        # Hovering an area shows its gauge, cursor, action and help.
        key_area = next(a for a in self.areas('com1') if a['action']['event'])
        x, y, w, h = key_area['panel']
        self.actions().move_to_element_with_offset(self.canvas, *self.offset(x + w // 2,
                                                                              y + h // 2)).perform()
        details = live.wait_until(lambda: self.find('#area-details').text.strip(),
                                  'the details of the area under the pointer')
        self.assertIn(f"com1: cursor {key_area['cursor']}", details)
        self.assertIn(key_area['action']['event'], details)
        self.assertIn(str(key_area['action']['number']), details)
        self.assertTrue(self.find('#area-tip').is_displayed())
        # Hovering in "use" mode still presses nothing.
        self.assertEqual(self.finds('#log li[data-kind="click"]'), [])

        # The altimeter's pop-up (window 1, 820, 0) opens: its areas are drawn too.
        self.assertEqual(self.areas('alt_big'), [])
        self.assertEqual(self.server.post('/window', index=1, open=1), 204)
        live.wait_until(lambda: self.areas('alt_big'), 'the pop-up\'s click areas')
        x, y, w, h = self.areas('alt_big')[0]['panel']
        live.wait_until(lambda: self.js(OVERLAY_ALPHA, x + w // 2, y + h // 2) > 0,
                        'the pop-up\'s click areas drawn')
        self.assertEqual(self.server.post('/window', index=1, open=0), 204)
        live.wait_until(lambda: not self.areas('alt_big'), 'the pop-up\'s click areas gone')

        toggle.click()
        self.assertEqual(toggle.get_attribute('aria-pressed'), 'false')
        live.wait_until(lambda: self.js(OVERLAY_ALPHA, x + w // 2, y + h // 2) == 0,
                        'the overlay cleared')

    def test_inspect_mode_shows_the_gauge_clicked_and_marks_its_failures(self):
        inspect_button = self.find('#modes button[data-mode="inspect"]')
        inspect_button.click()
        self.assertEqual(inspect_button.get_attribute('aria-pressed'), 'true')
        # On COM1's transfer button (its callback sends 0x10344): inspected, not pressed.
        transfer = next(a for a in json.loads(self.server.get('/areas'))['areas']
                        if a['gauge'] == 'com1' and a['box'] == [85, 75, 30, 20])
        x, y, w, h = transfer['panel']
        self.actions().move_to_element_with_offset(self.canvas, *self.offset(x + w // 2,
                                                                              y + h // 2)) \
            .click().perform()
        live.wait_until(lambda: self.js('return live.inspect.polls') >= 2,
                        'the inspector to show com1 and poll again')
        self.assertEqual(self.js('return live.inspect.selected'), 'com1')
        self.assertFalse(self.find('#inspector').get_attribute('hidden'))
        self.assertIn('com1: RadioTarvic!RadioCom1Nav1', self.find('#inspect-title').text)
        served = json.loads(self.server.get('/inspect?gauge=com1'))
        rows = self.finds('#inspect-elements tbody tr')
        self.assertEqual([r.get_attribute('data-kind') for r in rows],
                         [e['kind'] for e in served['elements']])
        self.assertEqual(len(self.finds('#inspect-mouse tbody tr')), len(served['mouse']))
        self.assertIn('token:23', self.find('#inspect-elements tbody').text)
        self.assertEqual(self.finds('#log li[data-kind="click"]'), [])
        # The gauge's box outlined on the overlay.
        box = served['box']
        self.assertGreater(self.js(OVERLAY_ALPHA, box['x'] + 1, box['y'] + box['h'] // 2), 0)

        # Failed from the list: its switch is pressed and the inspector marks the entries.
        key = 'GAUGE_COMMUNICATIONS'
        self.assertEqual(self.finds(f'.failure-entry[data-key="{key}"][data-failed="true"]'), [])
        self.find('#failures-box summary').click()
        switch = self.find(f'#failures button[data-key="{key}"]')
        self.assertEqual(switch.get_attribute('aria-pressed'), 'false')
        switch.click()
        live.wait_until(lambda: self.attribute(f'#failures button[data-key="{key}"]',
                                               'aria-pressed') == 'true', 'the switch pressed')
        live.wait_until(lambda: self.finds(f'.failure-entry[data-key="{key}"][data-failed="true"]'),
                        'the inspector marking the failed entries')
        self.assertIn(key, self.find('#inspect-failures').text)
        self.assertEqual(json.loads(self.server.get('/inspect?gauge=com1'))['failures'], [key])
        # On the panel too: the gauge outlined in red with the system's name at its foot.
        label = (box['x'] + 10, box['y'] + box['h'] - 17)  # the label's box, above its text
        live.wait_until(lambda: self.js(OVERLAY_PIXEL, *label)[3] == 255, 'the failure marked')
        red, green, _, _ = self.js(OVERLAY_PIXEL, *label)
        self.assertGreater(red, 200)
        self.assertLess(green, 100)
        self.find(f'#failures button[data-key="{key}"]').click()
        live.wait_until(lambda: not self.finds('.failure-entry[data-failed="true"]'),
                        'the entries repaired')
        live.wait_until(lambda: self.js(OVERLAY_PIXEL, *label)[3] == 0, 'the mark gone')
        # A failure set by another client shows too.
        self.assertEqual(self.server.post('/failure', key=key, state='fail'), 204)
        live.wait_until(lambda: self.attribute(f'#failures button[data-key="{key}"]',
                                               'aria-pressed') == 'true',
                        'a failure set elsewhere shown')
        self.assertEqual(self.server.post('/failure', key=key, state='repair'), 204)

        # A click beside every gauge clears the inspector; "Use" gives the mouse back.
        self.actions().move_to_element_with_offset(self.canvas, *self.offset(815, 535)) \
            .click().perform()
        live.wait_until(lambda: self.attribute('#inspector', 'hidden') is not None,
                        'the inspector hidden')
        self.find('#modes button[data-mode="use"]').click()
        self.assertEqual(inspect_button.get_attribute('aria-pressed'), 'false')


if __name__ == '__main__':
    live.main(needs_browser=True)
