"""The Workbench's recording line in headless Chromium: its counts move when the panel is
clicked, and its link downloads the recording the server serves."""
import tempfile
import unittest

import live


class RecordingPageTest(unittest.TestCase):
    def test_counts_move_with_a_click_and_the_link_serves_the_recording(self):
        with tempfile.TemporaryDirectory(prefix='gauge-chromium-') as tmp, live.Server() as server:
            driver = live.chromium(tmp)
            try:
                driver.get(server.url)
                counts = driver.find_element('id', 'recording-counts')
                live.wait_until(lambda: counts.get_attribute('data-actions') == '0',
                                'the counts shown')
                updates = int(counts.get_attribute('data-updates'))
                # COM1's transfer key, clicked on the canvas (the gauge pixel the host gets may be
                # one off, by the page's rounding).
                canvas = driver.find_element('id', 'panel')
                from selenium.webdriver.common.action_chains import ActionChains
                scale = canvas.size['width'] / int(canvas.get_attribute('width'))
                ActionChains(driver, duration=0).move_to_element_with_offset(
                    canvas, int((20 + 90.5) * scale - canvas.size['width'] / 2),
                    int((20 + 85.5) * scale - canvas.size['height'] / 2)).click().perform()
                live.wait_until(lambda: counts.get_attribute('data-actions') == '1',
                                'the click counted')
                self.assertGreater(int(counts.get_attribute('data-updates')), updates)
                self.assertRegex(counts.text, r'^1 action, \d+ updates$')

                link = driver.find_element('id', 'recording-download')
                self.assertEqual(link.get_attribute('download'), 'recording.panel')
                # The link's address fetched as the page would, with its cookie.
                text = driver.execute_async_script('''
                    const done = arguments[arguments.length - 1];
                    fetch(document.getElementById('recording-download').href)
                        .then((r) => r.text().then((t) => done([r.status, t])));''')
                self.assertEqual(text[0], 200)
                self.assertIn('\n# On the page:\n', text[1])
                self.assertRegex(text[1], r'\nclick com1 9\d 8\d( hold \d+)?( person)?\n')
            finally:
                driver.quit()


if __name__ == '__main__':
    live.main(needs_browser=True)
