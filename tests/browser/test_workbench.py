"""The workbench's routes of `panelrun serve` on the whole aircraft, without a browser: the
inspector of one gauge (GET /inspect), the click areas of the open windows (GET /areas), and the
failures the page switches (GET /failures, POST /failure)."""
import io
import json
import os
import time
import unittest
import urllib.parse

import live

try:
    from PIL import Image
except ImportError:
    Image = None

AIRCRAFT = os.path.join(live.HERE, '..', '..', 'examples', 'aircraft', 'panel.ini')

# The transponder's mouse areas as modules/radio_stack/transponder.cpp lists them: box in gauge
# pixels, cursor, key event (None for the mode knob's callbacks), flags.
XPDR_AREAS = [
    ([456, 42, 40, 100], 'down', None, ['left']),
    ([500, 42, 40, 100], 'up', None, ['left']),
    ([62, 60, 46, 46], 'up', 0x10073, ['left', 'repeat']),
    ([170, 60, 46, 46], 'up', 0x10074, ['left', 'repeat']),
    ([274, 60, 46, 46], 'up', 0x10075, ['left', 'repeat']),
    ([376, 60, 46, 46], 'up', 0x10076, ['left', 'repeat']),
]
XPDR_LIST = ['SYSTEM_ELECTRICAL_PANELS', 'SYSTEM_ELECTRICAL_AVIONICS', 'GAUGE_TRANSPONDER']


class WorkbenchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = live.Server(panel=AIRCRAFT, script=None)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def inspect(self, alias='xpdr'):
        return json.loads(self.server.get(f'/inspect?gauge={alias}'))

    def failure(self, key, state):
        self.assertEqual(self.server.post('/failure', key=key, state=state), 204)

    def failed_keys(self):
        return {f['key'] for f in json.loads(self.server.get('/failures'))['failures']
                if f['failed']}

    def tearDown(self):
        for key in self.failed_keys():
            self.failure(key, 'repair')

    def test_inspects_the_transponder(self):
        xpdr = self.inspect()
        self.assertEqual((xpdr['module'], xpdr['gauge'], xpdr['alias']),
                         ('RadioTarvic', 'RadioTrans', 'xpdr'))
        # "RadioTarvic!RadioTrans as xpdr, 1350, 700, 460": 600 x 147 shown 460 wide.
        self.assertEqual(xpdr['box'], {'x': 1350, 'y': 700, 'w': 460, 'h': 113,
                                       'own_w': 600, 'own_h': 147})
        self.assertEqual(xpdr['window'], {'index': 1, 'name': 'Main panel', 'open': True})
        # The face, its chain of four code drums, the lamp and the mode knob, in tree order.
        elements = xpdr['elements']
        self.assertEqual([(e['kind'], e['depth']) for e in elements],
                         [('static', 0), ('moving', 1), ('moving', 2), ('moving', 3),
                          ('moving', 4), ('icon', 1), ('icon', 1)])
        code = elements[1]['vars']
        self.assertEqual([(v['key'], v['label']) for v in code],
                         [('token:38', 'transponder code')])
        for drum in elements[1:5]:
            self.assertEqual([f['key'] for f in drum['failure_list']], XPDR_LIST)
            self.assertEqual([f['action'] for f in drum['failure_list']],
                             ['freeze', 'freeze', 'none'])
            self.assertEqual(drum['shown_image'], 273)
            self.assertFalse(drum['hidden'])
        self.assertEqual(elements[0]['vars'], [])
        self.assertEqual(elements[6]['failure_list'], [])
        self.assertEqual(elements[6]['shown_image'], 277 + elements[6]['image_index'])
        self.assertEqual(xpdr['failures'], [])

        mouse = xpdr['mouse']
        self.assertEqual(len(mouse), 6)
        for area, (box, cursor, event, flags) in zip(mouse, XPDR_AREAS):
            with self.subTest(box=box):
                self.assertEqual(area['box'], box)
                self.assertEqual(area['cursor'], cursor)
                self.assertEqual(area['flags'], flags)
                self.assertEqual(area['action']['number'], event)
                self.assertEqual(area['action']['callback'], event is None)
                if event:
                    self.assertEqual(area['action']['event'], f'0x{event:X}')
                    self.assertIn('transponder', area['action']['name'])
                self.assertEqual(area['help'], {'id': '0xA70A', 'name': 'transponder',
                                                'tooltip': None})
                self.assertFalse(area['overlaps'] or area['outside'])

    def test_a_failure_from_the_page_shows_in_the_inspector(self):
        self.failure('GAUGE_TRANSPONDER', 'fail')
        xpdr = self.inspect()
        self.assertEqual(xpdr['failures'], ['GAUGE_TRANSPONDER'])
        # Listed as failed, but its action is none: no entry acts, the drums still turn.
        drum = xpdr['elements'][1]
        self.assertEqual([f['failed'] for f in drum['failure_list']], [False, False, True])
        self.assertEqual([f['acting'] for f in drum['failure_list']], [False, False, False])
        self.assertEqual(drum['failure'], 'none')
        self.assertEqual(self.inspect('page_xpdr')['failures'], ['GAUGE_TRANSPONDER'])
        self.assertEqual(self.inspect('asi')['failures'], [])
        self.failure('GAUGE_TRANSPONDER', 'repair')
        self.assertEqual(self.inspect()['failures'], [])

    @unittest.skipIf(Image is None, 'python3-pil is not installed')
    def test_a_failure_that_freezes_the_drums_keeps_their_picture(self):
        def xpdr_picture():
            panel = Image.open(io.BytesIO(self.server.get('/picture/panel.png')))
            return panel.convert('RGB').crop((1350, 700, 1350 + 460, 700 + 113)).tobytes()

        def drums():
            return [e['value'] for e in self.inspect()['elements'][1:5]]

        def set_code(code):
            self.assertEqual(self.server.post('/variable', key='token:38', value=code), 204)

        set_code(0x1200)
        live.wait_until(lambda: drums() == [0, 0, 2, 1], 'the drums at 1200')
        before = xpdr_picture()
        self.failure('SYSTEM_ELECTRICAL_AVIONICS', 'fail')
        xpdr = self.inspect()
        self.assertEqual(xpdr['failures'], ['SYSTEM_ELECTRICAL_AVIONICS'])
        drum = xpdr['elements'][1]
        self.assertEqual([f['acting'] for f in drum['failure_list']], [False, True, False])
        live.wait_until(lambda: self.inspect()['elements'][1]['failure'] == 'freeze',
                        'the drums frozen')
        set_code(0x7777)
        time.sleep(0.5)  # nine updates
        self.assertEqual(drums(), [0, 0, 2, 1])
        self.assertEqual(xpdr_picture(), before)
        self.failure('SYSTEM_ELECTRICAL_AVIONICS', 'repair')
        live.wait_until(lambda: drums() == [7, 7, 7, 7], 'the drums at 7777')
        self.assertNotEqual(xpdr_picture(), before)
        set_code(0x1200)

    def test_lists_the_failure_keys_in_use_with_their_state(self):
        listed = json.loads(self.server.get('/failures'))
        keys = {f['key']: f for f in listed['failures']}
        self.assertEqual(keys['GAUGE_TRANSPONDER']['gauges'], ['page_xpdr', 'xpdr'])
        self.assertIn('gyro', keys['SYSTEM_VACUUM']['gauges'])
        self.assertTrue(set(keys) <= set(listed['known']))
        self.assertEqual(len(listed['known']), 17)
        self.assertEqual(self.failed_keys(), set())
        # Names as the script's `fail` takes them: with FAIL_, and SYSTEM_ left out.
        self.failure('PITOT_STATIC', 'fail')
        self.failure('FAIL_GAUGE_ADF', 'fail')
        self.assertEqual(self.failed_keys(), {'SYSTEM_PITOT_STATIC', 'GAUGE_ADF'})
        self.failure('GAUGE_ADF', 'repair')
        self.assertEqual(self.failed_keys(), {'SYSTEM_PITOT_STATIC'})

    def test_refuses_bad_requests(self):
        form = lambda **fields: urllib.parse.urlencode(fields).encode()
        for path, data, status, says in (
                ('/inspect?gauge=nope', None, 404, 'nope'),
                ('/inspect', None, 400, 'gauge=ALIAS'),
                ('/inspect?gauge=', None, 400, 'gauge=ALIAS'),
                ('/failure', form(key='BOGUS', state='fail'), 400, 'GAUGE_TRANSPONDER'),
                ('/failure', form(key='TRANSPONDER', state='fail'), 400, 'SYSTEM_VACUUM'),
                ('/failure', form(key='GAUGE_TRANSPONDER', state='broken'), 400, 'fail or repair'),
                ('/failure', form(key='GAUGE_TRANSPONDER'), 400, 'state='),
                ('/failure', form(state='fail'), 400, 'key='),
                ('/failure', b'', 400, 'key='),
        ):
            with self.subTest(path=path, data=data):
                got, _, body = self.server.request(path, data)
                self.assertEqual(got, status, body)
                self.assertIn(says, body.decode())
        # A failure from another site is refused before it acts.
        got, _, _ = self.server.request('/failure', form(key='GAUGE_ADF', state='fail'),
                                        headers={'Origin': 'http://example.org'})
        self.assertEqual(got, 403)
        self.assertEqual(self.failed_keys(), set())

    def test_areas_lie_where_the_mouse_routes_the_panel(self):
        areas = json.loads(self.server.get('/areas'))['areas']
        xpdr = [a for a in areas if a['gauge'] == 'xpdr']
        self.assertEqual([a['box'] for a in xpdr], [box for box, *_ in XPDR_AREAS])
        self.assertEqual([a['window'] for a in xpdr], [1] * 6)
        for area in xpdr:
            x, y, w, h = area['panel']
            # The first and last panel pixels of the area reach it; those just beside it reach
            # no area.
            for px, py, inside in ((x, y, True), (x + w - 1, y + h - 1, True),
                                   (x - 1, y + h // 2, False), (x + w, y + h // 2, False)):
                with self.subTest(area=area['box'], px=px, py=py):
                    there = json.loads(self.server.get(f'/help?x={px}&y={py}'))
                    self.assertEqual(there['gauge'], 'xpdr')
                    self.assertEqual(there['cursor'], area['cursor'] if inside else None)
        # The aircraft has areas that overlap others of their gauge and areas outside theirs.
        self.assertTrue(any(a['overlaps'] for a in areas))
        self.assertTrue(any(a['outside'] for a in areas))
        # Only the open windows': the radio stack pop-up (50) is closed at the start.
        self.assertFalse(any(a['gauge'] == 'page_xpdr' for a in areas))
        window = self.inspect('page_xpdr')['window']['index']
        self.assertEqual(self.server.post('/window', index=window, open=1), 204)
        try:
            areas = json.loads(self.server.get('/areas'))['areas']
            page = [a for a in areas if a['gauge'] == 'page_xpdr']
            self.assertEqual([a['box'] for a in page], [box for box, *_ in XPDR_AREAS])
            # Shown at 600 x 147, its own size: the panel box is the gauge box moved.
            self.assertEqual(page[0]['panel'], [660 + 20 + 456, 15 + 895 + 42, 40, 100])
        finally:
            self.server.post('/window', index=window, open=0)


if __name__ == '__main__':
    live.main(needs_browser=False)
