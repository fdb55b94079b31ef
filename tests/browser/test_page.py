"""The live page in headless Chromium: the mouse on the panel reaches the gauges as a script's
click, hold and drag do, hovering shows the help, the side panel edits variables, and the page
shows the panel as the golden picture does."""
import base64
import io
import os
import time

import live

# The region of the canvas as a checksum of its RGBA bytes.
REGION_SUM = '''
const [x, y, w, h] = arguments;
const data = document.getElementById('panel').getContext('2d').getImageData(x, y, w, h).data;
let sum = 0;
for (let i = 0; i < data.length; ++i) sum = (sum * 31 + data[i]) >>> 0;
return sum;
'''

# The canvas's RGBA bytes, base64.
CANVAS_BYTES = '''
const canvas = document.getElementById('panel');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 0x8000)
  text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return btoa(text);
'''

GOLDEN = os.path.join(live.HERE, 'golden', 'live_panel.png')
# A screenshot matches its golden picture when at most this share of its pixels differs from it
# by more than kChannelTolerance in a channel.
SHARE_TOLERANCE = 0.001
CHANNEL_TOLERANCE = 16


class PageTest(live.BrowserCase):
    def setUp(self):
        self.server = live.Server()
        self.addCleanup(self.server.__exit__)
        self.driver.get(self.server.url)
        self.settle()
        self.canvas = self.driver.find_element('id', 'panel')
        self.gauges = {g['alias']: g for g in self.js('return live.gauges')}

    def settle(self):
        """Waits for the whole panel and every picture sent so far to be drawn."""
        live.wait_until(lambda: self.js('return live.hellos >= 1 && live.pending === 0 && '
                                        'live.drawn >= 1'), 'the page to draw the panel')

    # Gauge pixels to the canvas, and the offsets of a point from the canvas's centre, which is
    # where Selenium's pointer offsets start.
    def at(self, alias, x, y):
        g = self.gauges[alias]
        return (g['x'] + (x + 0.5) * g['w'] / g['own_w'], g['y'] + (y + 0.5) * g['h'] / g['own_h'])

    def offset(self, alias, x, y):
        px, py = self.at(alias, x, y)
        shown = self.canvas.size
        scale = shown['width'] / int(self.canvas.get_attribute('width'))
        return (int(px * scale - shown['width'] / 2), int(py * scale - shown['height'] / 2))

    def actions(self):
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.driver, duration=0)

    def region(self, alias):
        g = self.gauges[alias]
        return self.js(REGION_SUM, g['x'], g['y'], g['w'], g['h'])

    def log(self, kind, **data):
        selector = f'#log li[data-kind="{kind}"]' + ''.join(
            f'[data-{k}="{v}"]' for k, v in data.items())
        return self.driver.find_elements('css selector', selector)

    def key_events(self, event_id):
        return len(self.log('key', id=event_id))

    def drawn(self, key):
        return self.js('return live.drawnKeys[arguments[0]] ?? 0', key)

    def var(self, key):
        return self.driver.find_element(
            'css selector', f'#vars tr[data-key="{key}"]').get_attribute('data-value')

    def test_com1_transfer_button_swaps_the_frequencies_in_the_picture_and_the_log(self):
        # The simulation model swaps COM1's active (token 23) and standby (617) frequencies.
        active, standby = str(0x2345), str(0x2280)
        before = self.region('com1')
        self.actions().move_to_element_with_offset(self.canvas, *self.offset('com1', 90, 85)) \
            .click().perform()
        live.wait_until(lambda: self.key_events('0x10344') == 1, 'key event 0x10344 in the log')
        # The click's line and the key event's may reach the page in separate messages.
        live.wait_until(lambda: len(self.log('click', gauge='com1')) == 1,
                        'one click on com1 in the log')
        live.wait_until(lambda: (self.var('token:23'), self.var('token:617')) == (standby, active),
                        'the frequencies swapped')
        self.settle()
        live.wait_until(lambda: self.region('com1') != before, 'the radio drawn swapped')

        # Fitted to the window, the panel takes the click at the same gauge point; swapped back,
        # the radio shows what it showed at first (the button released again).
        self.driver.find_element('id', 'fit').click()
        self.assertNotEqual(self.canvas.size['width'], 1120)
        self.actions().move_to_element_with_offset(self.canvas, *self.offset('com1', 90, 85)) \
            .click().perform()
        live.wait_until(lambda: self.key_events('0x10344') == 2, 'the second 0x10344')
        live.wait_until(lambda: (self.var('token:23'), self.var('token:617')) == (active, standby),
                        'the frequencies swapped back')
        live.wait_until(lambda: self.region('com1') == before, 'the radio drawn as at first')

    def test_holding_a_tuning_knob_repeats_at_a_persons_pace_until_released(self):
        # The COM2 tuning knob's right-hand area repeats 0x10388 while held: the press acts, the
        # first repeat comes 7 updates (0.39 s) later, then one every 3 updates (6 a second).
        # A press held 0.15 s acts once; one held 1.5 s (27 updates) acts 8 times, give or take
        # the moments the press and the release reach the server.
        for held, least, most in ((0.15, 1, 1), (1.5, 5, 11)):
            with self.subTest(held=held):
                self.driver.find_element('id', 'clear-log').click()
                self.actions().move_to_element_with_offset(
                    self.canvas, *self.offset('com2', 280, 130)).click_and_hold().perform()
                time.sleep(held)
                self.actions().release().perform()
                # The release and the last repeats' log lines are on their way: the count has
                # settled once it stays the same over several updates.
                def settled():
                    first = self.key_events('0x10388')
                    time.sleep(0.5)
                    return first >= 1 and first == self.key_events('0x10388') and first

                count = live.wait_until(settled, 'the repeats of 0x10388 to stop')
                self.assertGreaterEqual(count, least)
                self.assertLessEqual(count, most)
                time.sleep(0.5)
                self.assertEqual(self.key_events('0x10388'), count)

    def test_dragging_the_throttle_sends_up_then_down(self):
        # The black knob: a drag report where the pointer moved up sends 0x1003E, else 0x10042.
        chain = self.actions().move_to_element_with_offset(
            self.canvas, *self.offset('knobs', 90, 300)).click_and_hold()
        for _ in range(4):
            chain = chain.pause(0.15).move_by_offset(0, -6)
        chain.pause(0.15).release().perform()
        live.wait_until(lambda: self.key_events('0x1003E') >= 2, 'the up events of the drag')
        self.assertEqual(self.key_events('0x10042'), 0)

        chain = self.actions().move_to_element_with_offset(
            self.canvas, *self.offset('knobs', 90, 280)).click_and_hold()
        for _ in range(3):
            chain = chain.pause(0.15).move_by_offset(0, 6)
        chain.pause(0.15).release().perform()
        live.wait_until(lambda: self.key_events('0x10042') >= 2, 'the down events of the drag')

    def test_the_altimeter_dial_opens_and_closes_window_1003(self):
        window = next(w for w in self.js('return [...live.windows.values()]') if w['ident'] == 1003)
        middle = (window['x'] + window['w'] // 2, window['y'] + window['h'] // 2, 1, 1)
        alpha = lambda: self.js('''const [x, y] = arguments; return document.getElementById(
            'panel').getContext('2d').getImageData(x, y, 1, 1).data[3];''', *middle[:2])
        is_open = lambda: self.driver.find_element(
            'css selector', '#windows li[data-window="1003"]').get_attribute('data-open')
        self.assertEqual((alpha(), is_open()), (0, 'false'))
        for count, shown, state in ((1, 255, 'true'), (2, 0, 'false')):
            self.actions().move_to_element_with_offset(self.canvas, *self.offset('alt', 150, 60)) \
                .click().perform()
            live.wait_until(lambda: len(self.log('window', ident=1003)) == count,
                            f'window call {count} for 1003 in the log')
            live.wait_until(lambda: alpha() == shown and is_open() == state,
                            f'window 1003 drawn {"open" if shown else "closed"}')

    def test_hovering_a_key_shows_its_tooltip_and_help(self):
        tooltip = self.driver.find_element('id', 'tooltip')
        help_line = self.driver.find_element('id', 'help')
        # A tooltip shows as its text, a help id by the host's name for it.
        for (x, y), text, help_id, shown in (((330, 20), 'NAV1 SOUND TOGGLE', '', None),
                                             ((165, 25), '', '0x324E', 'COM1 audio key')):
            with self.subTest(point=(x, y)):
                self.actions().move_to_element_with_offset(
                    self.canvas, *self.offset('audio', x, y)).perform()
                live.wait_until(lambda: help_line.get_attribute('data-help-id') == help_id and
                                help_line.get_attribute('data-tooltip') == text,
                                f'the help at ({x}, {y})')
                self.assertTrue(tooltip.is_displayed())
                self.assertEqual(tooltip.text, text or shown)
                if shown:
                    self.assertIn(f'{shown} ({help_id})', help_line.text)
        # Beside the closed window, over no gauge.
        self.actions().move_to_element_with_offset(self.canvas, 440, 180).perform()
        live.wait_until(lambda: not tooltip.is_displayed(), 'the tooltip hidden off the gauges')

    def test_editing_a_variable_redraws_the_gauges_that_read_it(self):
        from selenium.webdriver.common.keys import Keys
        before = self.region('com1')
        row = self.driver.find_element('css selector', '#vars tr[data-key="token:23"]')
        field = row.find_element('css selector', 'input')
        self.assertEqual(field.get_attribute('value'), str(0x2345))
        for value, changed in (('0x2280', True), (str(0x2345), False)):
            field.click()
            field.send_keys(Keys.CONTROL, 'a')
            field.send_keys(value + Keys.ENTER)
            live.wait_until(lambda: row.get_attribute('data-value') == str(int(value, 0)),
                            f'token 23 at {value}')
            self.settle()
            live.wait_until(lambda: (self.region('com1') != before) == changed,
                            'the COM1 readout drawn with the value')

    def test_pause_holds_the_host_and_step_runs_one_update(self):
        status = self.driver.find_element('id', 'status')
        tick = lambda: self.js('return live.tick')
        self.driver.find_element('id', 'pause').click()
        live.wait_until(lambda: status.get_attribute('data-paused') == 'true', 'paused')
        held = tick()
        time.sleep(0.5)
        self.assertEqual(tick(), held)
        self.driver.find_element('id', 'step').click()
        # A step sends a message only when something changed: make something change.
        self.server.post('/variable', key='token:74', value='3100')
        live.wait_until(lambda: tick() == held + 1, 'one update')

    def test_the_canvas_holds_the_picture_the_renderer_draws_after_changes(self):
        from PIL import Image
        # The altimeter moved, window 1003 opened by its dial, a radio's readout changed, then
        # the panel paused: the pictures the page drew add up to the renderer's whole picture.
        self.assertEqual(self.server.post('/variable', key='token:74', value='3450'), 204)
        self.actions().move_to_element_with_offset(self.canvas, *self.offset('alt', 150, 60)) \
            .click().perform()
        live.wait_until(lambda: self.js(
            'return [...live.windows.values()].find((w) => w.ident === 1003).open'),
            'window 1003 open')
        self.assertEqual(self.server.post('/variable', key='token:23', value='0x2280'), 204)
        time.sleep(0.3)
        self.assertEqual(self.server.post('/control', action='pause'), 204)
        live.wait_until(lambda: self.js('return live.state.paused'), 'paused')
        time.sleep(0.3)
        self.settle()
        width, height = (int(self.canvas.get_attribute(n)) for n in ('width', 'height'))
        shown = Image.frombytes('RGBA', (width, height), base64.b64decode(self.js(CANVAS_BYTES)))
        drawn = Image.open(io.BytesIO(self.server.get('/picture/panel.png'))).convert('RGBA')
        # The canvas keeps colour premultiplied by alpha, as the renderer does: compared so, a
        # pixel may differ by the rounding of its straight colour.
        premultiplied = lambda p: tuple((c * p[3] + 127) // 255 for c in p[:3]) + (p[3],)
        differing = sum(1 for p, q in zip(shown.getdata(), drawn.getdata())
                        if max(abs(a - b) for a, b in zip(premultiplied(p), premultiplied(q))) > 1)
        self.assertEqual(differing, 0)

    # What the page says it shows: cursors, the window list and close buttons, the connection,
    # the side panel and one window alone.

    def pixel_offset(self, x, y):
        """The offset from the canvas's centre of a panel pixel, at the scale it is shown."""
        shown = self.canvas.size
        scale = shown['width'] / int(self.canvas.get_attribute('width'))
        return (int((x + 0.5) * scale - shown['width'] / 2),
                int((y + 0.5) * scale - shown['height'] / 2))

    def alpha(self, x, y):
        return self.js("const [x, y] = arguments; return document.getElementById('panel')"
                       ".getContext('2d').getImageData(x, y, 1, 1).data[3];", x, y)

    def window(self, ident):
        return next(w for w in self.js('return [...live.windows.values()]') if w['ident'] == ident)

    def test_the_pointer_shows_the_cursor_of_the_mouse_area_under_it(self):
        # Panel pixels over the up and down halves of COM1's tuning knob, the audio panel's
        # marker key, and between the gauges.
        for (x, y), cursor, css in (((150, 84), 'up', 'n-resize'), ((132, 84), 'down', 's-resize'),
                                    ((90, 354), 'hand', 'pointer'),
                                    ((450, 520), '', 'crosshair')):
            with self.subTest(cursor=cursor or 'no area'):
                self.actions().move_to_element_with_offset(
                    self.canvas, *self.pixel_offset(x, y)).perform()
                live.wait_until(lambda: self.canvas.get_attribute('data-cursor') == cursor,
                                f'the cursor at ({x}, {y})')
                self.assertIn(css, self.canvas.value_of_css_property('cursor'))

    def test_the_window_list_and_the_close_button_open_and_close_a_pop_up(self):
        w = self.window(1003)
        middle = (w['x'] + w['w'] // 2, w['y'] + w['h'] // 2)
        item = lambda: self.driver.find_element('css selector', '#windows li[data-window="1003"]')
        closers = lambda: self.driver.find_elements('css selector', '#closers button')
        # Read in one go: the list is drawn afresh at every window change.
        shown = lambda: (self.alpha(*middle), *self.js(
            "return [document.querySelector('#windows li[data-window=\"1003\"]').dataset.open, "
            "document.querySelectorAll('#closers button').length]"))
        self.assertEqual(shown(), (0, 'false', 0))
        for how in ('list', 'close button', 'list', 'list'):
            with self.subTest(how=how):
                opening = item().get_attribute('data-open') == 'false'
                if how == 'list':
                    item().find_element('css selector', 'button.toggle').click()
                else:
                    closers()[0].click()
                expected = (255, 'true', 1) if opening else (0, 'false', 0)
                live.wait_until(lambda: shown() == expected,
                                f'window 1003 {"opened" if opening else "closed"} by the {how}')
                if opening:
                    # The pop-up's close button sits at its top right corner.
                    button, canvas = closers()[0].rect, self.canvas.rect
                    self.assertEqual(closers()[0].get_attribute('data-window'), '1003')
                    self.assertAlmostEqual(button['x'] + button['width'],
                                           canvas['x'] + w['x'] + w['w'], delta=1)
                    self.assertAlmostEqual(button['y'], canvas['y'] + w['y'], delta=1)
        # The main panel, open from the start, has no close button; the list and the button act
        # on the host's window state, not through a gauge: no window call is logged.
        self.assertEqual(self.log('window'), [])

    def test_a_lost_connection_shows_and_the_page_reconnects_by_itself(self):
        banner = self.driver.find_element('id', 'connection')
        self.assertFalse(banner.is_displayed())
        self.assertEqual(self.server.post('/variable', key='token:74', value='3100'), 204)
        live.wait_until(lambda: self.var('token:74') == '3100', 'the altitude set')
        port = self.server.port
        self.server.stop()
        live.wait_until(lambda: banner.is_displayed() and
                        self.js('return live.connection') == 'lost', 'the connection shown lost')
        self.server = live.Server(port=port)
        self.addCleanup(self.server.__exit__)
        live.wait_until(lambda: self.js('return live.hellos') == 2 and not banner.is_displayed(),
                        'the page to reconnect', timeout=20)
        # The whole state is the new server's: its altitude, not the one set before.
        live.wait_until(lambda: self.var('token:74') == '2600', "the new server's altitude")
        self.settle()
        self.assertEqual(self.js('return live.connection'), 'live')

    def test_the_side_panel_hides_and_resizes_and_the_page_remembers(self):
        side = lambda: self.driver.find_element('id', 'side')
        width = side().size['width']
        self.actions().click_and_hold(self.driver.find_element('id', 'splitter')) \
            .move_by_offset(-120, 0).release().perform()
        live.wait_until(lambda: abs(side().size['width'] - (width + 120)) <= 2, 'the wider panel')
        self.driver.find_element('id', 'side-toggle').click()
        self.assertFalse(side().is_displayed())
        self.driver.refresh()
        self.settle()
        self.assertFalse(side().is_displayed())
        self.driver.find_element('id', 'side-toggle').click()
        self.assertTrue(side().is_displayed())
        self.assertAlmostEqual(side().size['width'], width + 120, delta=2)

    def test_one_window_alone_fills_the_page_and_takes_the_mouse(self):
        # Window 1 is the altimeter pop-up (1003), closed at the start: the page says so.
        w = self.window(1003)
        self.driver.get(self.server.url + '?window=1')
        self.settle()
        self.canvas = self.driver.find_element('id', 'panel')
        note = self.driver.find_element('id', 'window-closed')
        live.wait_until(lambda: note.is_displayed(), 'the page to say the window is closed')
        self.assertFalse(self.driver.find_element('id', 'side').is_displayed())
        self.assertEqual(self.server.post('/window', index=1, open=1), 204)
        middle = (w['x'] + w['w'] // 2, w['y'] + w['h'] // 2)
        live.wait_until(lambda: not note.is_displayed() and self.alpha(*middle) == 255,
                        'the window shown open')

        # Scaled to fill the stage and centred in it; the panel around it cut away.
        stage = self.driver.find_element('id', 'stage').rect
        canvas = self.canvas.rect
        scale = min(stage['width'] / w['w'], stage['height'] / w['h'])
        self.assertAlmostEqual(canvas['width'], 1120 * scale, delta=1)
        left = stage['x'] + (stage['width'] - w['w'] * scale) / 2
        top = stage['y'] + (stage['height'] - w['h'] * scale) / 2
        self.assertAlmostEqual(canvas['x'] + w['x'] * scale, left, delta=1)
        self.assertAlmostEqual(canvas['y'] + w['y'] * scale, top, delta=1)
        at = lambda x, y: self.js('return document.elementFromPoint(...arguments).id', x, y)
        self.assertEqual(at(left + 10, top + 10), 'panel')
        self.assertNotEqual(at(left - 10, top + 10), 'panel')

        # A click on the enlarged dial reaches it as on the whole panel: it closes its window.
        g = self.gauges['alt_big']
        x = canvas['x'] + (g['x'] + 150 * g['w'] / g['own_w']) * scale
        y = canvas['y'] + (g['y'] + 60 * g['h'] / g['own_h']) * scale
        chain = self.actions()
        chain.w3c_actions.pointer_action.move_to_location(int(x), int(y))
        chain.w3c_actions.pointer_action.click()
        chain.perform()
        live.wait_until(lambda: len(self.log('window', ident=1003)) == 1 and
                        note.is_displayed(), 'the window closed by its dial')

    def test_the_page_shows_the_golden_panel(self):
        from PIL import Image, ImageChops
        shot = Image.open(io.BytesIO(self.canvas.screenshot_as_png)).convert('RGB')
        if os.environ.get('UPDATE_GOLDEN') == '1':
            shot.save(GOLDEN)
        golden = Image.open(GOLDEN).convert('RGB')
        self.assertEqual(shot.size, golden.size)
        difference = ImageChops.difference(shot, golden)
        beyond = sum(1 for pixel in difference.getdata() if max(pixel) > CHANNEL_TOLERANCE)
        if beyond > SHARE_TOLERANCE * shot.width * shot.height:
            out = os.path.join(os.getcwd(), 'live_panel-actual.png')
            shot.save(out)
            difference.point(lambda v: min(255, v * 8)).save(out.replace('actual', 'diff'))
            self.fail(f'{beyond} pixels differ from {GOLDEN} by more than {CHANNEL_TOLERANCE}; '
                      f'see {out}')


if __name__ == '__main__':
    live.main(needs_browser=True)
