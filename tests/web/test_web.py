"""The browser host in headless Chromium (WebGL through SwiftShader), against the page served
on 127.0.0.1: python3 tests/web/test_web.py SITE_DIR DESKTOP_BINARY

Frames are stepped by the test (?manual-clock) so that touches land before the same frames
as the desktop host's scripted taps."""
import base64
import io
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SITE = DESKTOP = None
# What the GL renderer may differ by from the desktop's software picture over a whole
# 960 x 640 frame: pixels whose largest channel differs by more than 48, and the mean of
# that difference (the GL renderer's own tests allow the same).
PIXEL_TOLERANCE = 48
ALLOW_OVER = 1000
ALLOW_MEAN = 1.5
# The records a continued match must give back as they were closed.
MATCH_RECORDS = ('record', 'vantplayer', 'mapblock')


def read_taps(path, shift=0):
    taps = []
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith('#'):
                frame, phase, x, y = line.split()
                taps.append((int(frame) + shift, phase, float(x), float(y)))
    return taps


# What a player does from the logo to a match (the offscreen session of scripts/play.sh).
MENU_TAPS = os.path.join(HERE, '..', '..', 'scripts', 'play-from-logo.taps')
MATCH_FROM = 131  # the frame of the stage select's Start
MATCH_RECORD = os.path.join(HERE, '..', 'desktop', 'data', 'stage1-game.rec')
FOUR_TURNS = os.path.join(HERE, 'four-turns.taps')
SEED = 7


def desktop_run(*args):
    out = subprocess.run([DESKTOP, '--offscreen', *args], capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        raise AssertionError('desktop host failed: ' + out.stderr)
    return out.stdout


def picture(data_url_or_file):
    if data_url_or_file.startswith('data:'):
        img = Image.open(io.BytesIO(base64.b64decode(data_url_or_file.split(',', 1)[1])))
    else:
        img = Image.open(data_url_or_file)
    return numpy.asarray(img.convert('RGB')).astype(numpy.int16)


def difference(a, b):
    if a.shape != b.shape:
        return float('inf'), a.size
    d = numpy.abs(a - b).max(axis=2)
    return float(d.mean()), int((d > PIXEL_TOLERANCE).sum())


class Page:
    """One browser on the page, frames stepped by hand: the test class's own browser, made
    to forget the site, or one of its own."""

    def __init__(self, test, query='manual-clock', **kw):
        shared = getattr(test, 'browser', None)
        if shared and not kw:
            self.b = shared
            shared.forget(test.server.url)
        else:
            self.b = browser.Browser(**kw)
            test.addCleanup(self.b.close)
        self.query = query

    def open(self, server):
        self.b.open(server.url + '?' + self.query)
        return self

    def frames(self):
        return int(self.b.js('return tradavoro.frames()'))

    def step_to(self, frame):
        return self.b.js('const n = arguments[0] - tradavoro.frames(); return n > 0 ? tradavoro.step(n) : tradavoro.frames();',
                         frame)

    def play(self, taps, until, keep=()):
        """Touches through DevTools before their frames; pictures of the frames in keep."""
        kept = {}
        for frame, phase, x, y in sorted(taps + [(k, 'keep', 0, 0) for k in keep], key=lambda t: t[0]):
            self.step_to(frame)
            if phase == 'keep':
                kept[frame] = self.b.js('tradavoro.step(1); return tradavoro.picture();')
                continue
            px, py = self.b.design_to_page(x, y)
            self.b.touch({'began': 'touchStart', 'moved': 'touchMove', 'ended': 'touchEnd'}[phase], px, py)
        self.step_to(until)
        return kept

    def dump(self):
        return self.b.js('return tradavoro.dump();')

    def wait_saves_kept(self):
        self.b.wait('const s = tradavoro.state; return s.savesPending == 0 && s.savesKept > 0;', 30,
                    'the saves to reach IndexedDB')


class WebHost(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(SITE)
        cls.browser = browser.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.stop()

    def fresh_dir(self):
        d = tempfile.TemporaryDirectory(prefix='tradavoro-web-test-')
        self.addCleanup(d.cleanup)
        return d.name

    def test_loads_without_console_errors_and_shows_the_logo_as_the_desktop_does(self):
        page = Page(self, query='manual-clock&seed=%d' % SEED).open(self.server)
        self.assertEqual(page.b.js('return tradavoro.state.phase'), 'running')
        # logo, main menu, stage select, the dealt match
        keep = (20, 60, 120, 500)
        pics = page.play(read_taps(MENU_TAPS), 510, keep)
        self.assertEqual(page.b.console_errors(), [])
        tmp = self.fresh_dir()
        shots = []
        for f in keep:
            shots += ['--screenshot', '%d:%s/%d.png' % (f, tmp, f)]
        os.mkdir(tmp + '/data')
        desktop_run('--data', tmp + '/data', '--seed', str(SEED), '--taps', MENU_TAPS, '--frames', '510', *shots)
        for f in keep:
            mean, over = difference(picture(pics[f]), picture('%s/%d.png' % (tmp, f)))
            with self.subTest(frame=f):
                self.assertLessEqual(over, ALLOW_OVER, 'mean %.3f' % mean)
                self.assertLessEqual(mean, ALLOW_MEAN)

    def test_a_match_played_by_touches_continues_after_a_reload(self):
        page = Page(self, query='manual-clock&seed=%d' % SEED).open(self.server)
        taps = read_taps(MENU_TAPS) + read_taps(FOUR_TURNS, shift=MATCH_FROM)
        page.play(taps, MATCH_FROM + 2850)
        before = page.dump()
        # Two turns each played as the desktop plays these taps: the human on the store it
        # opened at block 11, the rival on 13, and the human's third turn begun.
        self.assertEqual(before['record']['curPlayer'], 0)
        self.assertEqual([(p['position'], p['cash']) for p in before['vantplayer']], [(11, 1040), (13, 230)])
        page.wait_saves_kept()
        page.b.driver.refresh()
        page.b.wait('return window.tradavoro && tradavoro.state.phase == "running"', 60, 'the reloaded game')
        # The logo, then the menu's Continue.
        page.play([(30, 'began', 480, 320), (32, 'ended', 480, 320), (70, 'began', 190, 231), (71, 'ended', 190, 231)],
                  300)
        after = page.dump()
        for name in MATCH_RECORDS:
            with self.subTest(record=name):
                self.assertEqual(after[name], before[name])
        self.assertEqual(page.b.console_errors(), [])

    def test_a_desktop_record_replays_to_the_same_state(self):
        tmp = self.fresh_dir()
        desktop_run('--replay', MATCH_RECORD, '--dump-state', tmp + '/desktop.json')
        with open(tmp + '/desktop.json') as f:
            desktop = json.load(f)
        page = Page(self, query='manual-clock&replay').open(self.server)
        with open(MATCH_RECORD) as f:
            frames = page.b.js('return tradavoro.replay(arguments[0]);', f.read())
        self.assertEqual(frames, 1300)
        self.assertEqual(page.dump(), desktop)

    def test_the_shop_answers_as_the_desktop_does_with_and_without_the_demo_store(self):
        # The logo, the menu's shop, the first pack (2200 jewels), the shop closed.
        taps = [(5, 'began', 480, 320), (6, 'ended', 480, 320), (20, 'began', 190, 310), (21, 'ended', 190, 310),
                (100, 'began', 145, 490), (101, 'ended', 145, 490), (300, 'began', 40, 40), (301, 'ended', 40, 40)]
        tmp = self.fresh_dir()
        with open(tmp + '/taps.txt', 'w') as f:
            f.writelines('%d %s %d %d\n' % t for t in taps)
        for demo, jewels in ((False, 200), (True, 2400)):
            with self.subTest(demo_store=demo):
                name = 'demo' if demo else 'plain'
                os.mkdir('%s/%s-data' % (tmp, name))
                desktop_run('--seed', str(SEED), '--taps', tmp + '/taps.txt', '--frames', '320', '--data',
                            '%s/%s-data' % (tmp, name), '--screenshot', '110:%s/%s.png' % (tmp, name),
                            '--dump-state', '%s/%s.json' % (tmp, name), *(['--demo-store'] if demo else []))
                page = Page(self, query='manual-clock&seed=%d%s' % (SEED, '&demo-store' if demo else '')).open(self.server)
                page.play(taps[:6], 101)
                if demo:
                    # The store's box opens a frame after the tap; answered before the next frame,
                    # as the desktop's box answers offscreen.
                    page.b.wait('tradavoro.step(1); return !document.getElementById("message").classList.contains("hidden");',
                                5, 'the demo store\'s box')
                    self.assertEqual(page.b.js('return document.getElementById("message-text").textContent'),
                                     'Buy 2200 jewels for demo money? Nothing is charged.')
                    page.b.driver.find_element('xpath', '//div[@id="message-buttons"]/button[text()="Buy"]').click()
                shot = page.play([t for t in taps[6:]], 320, keep=(110,))[110]
                with open('%s/%s.json' % (tmp, name)) as f:
                    desktop = json.load(f)
                dump = page.dump()
                self.assertEqual(dump['config']['jewels'], jewels)
                self.assertEqual(dump, desktop)
                # Frame 110: the shop's answer on screen ("Invalid Product Info Error!" without the demo).
                mean, over = difference(picture(shot), picture('%s/%s.png' % (tmp, name)))
                self.assertLessEqual(over, ALLOW_OVER, 'mean %.3f' % mean)
                self.assertLessEqual(mean, ALLOW_MEAN)
                self.assertEqual(page.b.console_errors(), [])

    def test_the_menus_sound_and_music_switches_hold_and_are_kept(self):
        # Taps (began at the frame, ended at the next): the logo, the sound and music
        # switches, and Start, New game and the stage's Start.
        logo, sound, music = [(30, 480, 320)], [(50, 920, 35)], [(60, 835, 35)]
        match = [(f, x, y) for f, phase, x, y in read_taps(MENU_TAPS) if f >= 70 and phase == 'began']
        page = Page(self, query='manual-clock&seed=%d' % SEED).open(self.server)

        def session(taps, until=MATCH_FROM + 150):
            """The effects the game asked for by each tap's frame + 2, and the music at `until`."""
            heard = {}
            for frame, x, y in taps:
                page.play([(frame, 'began', x, y), (frame + 1, 'ended', x, y)], frame + 2)
                heard[frame] = page.b.js('return tradavoro.sound().effectsAsked')
            page.step_to(until)
            return heard, page.b.js('return tradavoro.sound().music')

        def reload():
            page.b.wait('return tradavoro.state.savesPending == 0', 30, 'the saves')
            page.b.driver.refresh()
            page.b.wait('return window.tradavoro && tradavoro.state.phase == "running"', 60, 'the reloaded game')

        # Sound off (heard as it goes off), then nothing: no Start tap, no match music.
        heard, playing = session(logo + sound + match)
        self.assertEqual(heard[50], heard[30] + 1)
        self.assertEqual(heard[130], heard[50], 'effects with the sound off')
        self.assertEqual(playing, '')
        # Kept: the switch is still off after a reload, so switching it on is silent; then
        # music off is heard, and the match has effects but no music.
        reload()
        heard, playing = session(logo + sound + music)
        self.assertEqual(heard[50], heard[30], 'the sound was off again after the reload')
        self.assertEqual(heard[60], heard[50] + 1)
        self.assertEqual(playing, '')
        config = page.dump()['config']
        self.assertEqual((config['soundOn'], config['musicOn']), (True, False))
        # Music on again, kept after a reload: the match plays it.
        reload()
        heard, playing = session(logo + music + match)
        self.assertEqual(heard[60], heard[30] + 1)
        self.assertGreater(heard[130], heard[60], 'the menu\'s buttons are heard')
        self.assertNotEqual(playing, '')
        page.b.wait('return tradavoro.sound().musicPlaying', 20, 'the match music')

    def test_a_write_indexeddb_refuses_is_not_saved_and_is_tried_again(self):
        page = Page(self, query='manual-clock&seed=%d' % SEED).open(self.server)
        taps = read_taps(MENU_TAPS)
        page.play(taps[:-2], MATCH_FROM - 2)
        page.b.wait('return tradavoro.state.savesPending == 0', 30, 'the saves')
        kept = page.b.js('return tradavoro.state.savesKept')
        # A full quota: every store of a file throws.
        page.b.js("""window.realPut = IDBObjectStore.prototype.put;
                     IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };""")
        page.play(taps[-2:], MATCH_FROM + 10)  # the match starts: the profile and the match are saved
        box = 'return !document.getElementById("message").classList.contains("hidden") && ' \
              '[document.getElementById("message-title").textContent, document.getElementById("message-text").textContent]'
        self.assertEqual(page.b.wait(box, 10, 'the Not Saved box'),
                         ['Not Saved', 'Your progress could not be saved. The game keeps trying while it runs.'])
        state = page.b.js('return tradavoro.state')
        self.assertEqual(state['savesKept'], kept)
        self.assertGreater(state['savesFailed'], 0)
        self.assertIn('not being kept', page.b.js('return document.getElementById("notice").textContent'))
        page.b.driver.find_element('xpath', '//div[@id="message-buttons"]/button[text()="OK"]').click()
        # The game tries again every two seconds; while the quota stays full it says so once.
        failed = state['savesFailed']
        page.step_to(MATCH_FROM + 10 + 130)
        page.b.wait('return tradavoro.state.savesPending == 0 && tradavoro.state.savesFailed > %d' % failed, 10, 'a retry')
        self.assertFalse(page.b.js(box))
        # Room again: the next retry writes everything through.
        page.b.js('IDBObjectStore.prototype.put = window.realPut;')
        page.step_to(MATCH_FROM + 10 + 260)
        page.wait_saves_kept()
        page.step_to(MATCH_FROM + 10 + 390)
        page.b.wait('return tradavoro.state.savesPending == 0', 10)
        self.assertEqual(page.b.js('return document.getElementById("notice").textContent'), '')
        before = page.dump()
        page.b.driver.refresh()
        page.b.wait('return window.tradavoro && tradavoro.state.phase == "running"', 60, 'the reloaded game')
        self.assertEqual(page.dump()['config'], before['config'], 'IndexedDB holds the profile of the game in play')
        self.assertIn('tradavorospec.sav', page.b.js('return Module.FS.readdir("/data")'))
        self.assertEqual(page.b.console_errors(), [])

    def test_touches_and_the_mouse_reach_the_game_as_one_finger(self):
        page = Page(self).open(self.server)
        self.assertEqual(page.b.js('return tradavoro.sound().context'), 'none', 'no sound before the first tap')
        # What the page hands the game (the runtime may replace the function after its first call).
        page.b.js('window.got = []; let real = Module._webTouch; '
                  'const seen = (phase, x, y) => { got.push([phase, Math.round(x), Math.round(y)]); return real(phase, x, y); }; '
                  'Object.defineProperty(Module, "_webTouch", {get: () => seen, set: (f) => { real = f; }});')
        cdp = page.b.driver.execute_cdp_cmd
        touch = lambda kind, *points: cdp('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': [
            {'x': x, 'y': y, 'id': i} for i, x, y in points]})
        touch('touchStart', (0, 100, 200))
        touch('touchStart', (0, 100, 200), (1, 500, 300))  # a second finger: not followed
        touch('touchMove', (0, 100, 200), (1, 520, 310))
        touch('touchMove', (0, 110, 210), (1, 520, 310))
        touch('touchEnd')  # both lift
        touch('touchStart', (0, 300, 400))
        touch('touchCancel')
        for kind, x, y in (('mousePressed', 600, 100), ('mouseMoved', 610, 120), ('mouseReleased', 610, 120)):
            cdp('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': 'left', 'buttons': 1 if kind != 'mouseReleased' else 0,
                                             'clickCount': 1})
        # phase (0 began, 1 moved, 2 ended, 3 cancelled), design coordinates from the bottom left
        self.assertEqual(page.b.js('return got'), [[0, 100, 440], [1, 110, 430], [2, 110, 430], [0, 300, 240], [3, 300, 240],
                                                   [0, 600, 540], [1, 610, 520], [2, 610, 520]])
        self.assertEqual(page.b.js('return tradavoro.sound().context'), 'running')
        # No long-press menu, selection or dragging on the game.
        for kind in ('contextmenu', 'selectstart', 'dragstart'):
            with self.subTest(event=kind):
                self.assertFalse(page.b.js('return document.getElementById("canvas").dispatchEvent('
                                           'new Event(arguments[0], {bubbles: true, cancelable: true}));', kind))
        self.assertEqual(page.b.js('return getComputedStyle(document.getElementById("canvas")).touchAction'), 'none')

    def test_the_canvas_fits_the_window_and_the_full_screen_button_stays_off_it(self):
        page = Page(self).open(self.server)
        geometry = ('const r = (id) => { const b = document.getElementById(id).getBoundingClientRect(); '
                    'return [b.left, b.top, b.right, b.bottom]; }; const c = document.getElementById("canvas"); '
                    'return [r("canvas"), r("fullscreen"), getComputedStyle(document.getElementById("fullscreen")).display, '
                    '[c.width, c.height]];')
        # window, device pixel ratio: whether the button has room (a letterbox bar of 40 pixels)
        for (w, h), dpr, room in (((960, 640), 1, False), ((1000, 640), 1, False), ((1280, 640), 2, True),
                                  ((960, 760), 1.5, True)):
            with self.subTest(window=(w, h), dpr=dpr):
                page.b.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                              {'width': w, 'height': h, 'deviceScaleFactor': dpr, 'mobile': False})
                fitted = 'return innerWidth == %d && innerHeight == %d && devicePixelRatio == %s && ' \
                         'document.getElementById("canvas").getBoundingClientRect().width == Math.floor(Math.min(%d, %d * 1.5))'
                page.b.wait(fitted % (w, h, dpr, w, h), 10, 'the canvas fitted')
                canvas, button, display, pixels = page.b.js(geometry)
                cw, ch = canvas[2] - canvas[0], canvas[3] - canvas[1]
                self.assertAlmostEqual(cw / ch, 1.5, delta=0.01, msg='letterboxed to 3:2')
                self.assertEqual(pixels, [round(cw * dpr), round(ch * dpr)], 'drawn at the device pixel ratio')
                self.assertEqual(display != 'none', room)
                if room:
                    apart = button[2] <= canvas[0] or button[0] >= canvas[2] or button[3] <= canvas[1] or button[1] >= canvas[3]
                    self.assertTrue(apart, 'button %s over the canvas %s' % (button, canvas))
                    self.assertGreater(button[2] - button[0], 10)
        # A phone: held sideways the canvas fills the screen exactly; held upright it asks to turn.
        cdp = page.b.driver.execute_cdp_cmd
        cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        cdp('Emulation.setDeviceMetricsOverride', {'width': 844, 'height': 390, 'deviceScaleFactor': 3, 'mobile': True})
        page.open(self.server)
        canvas, button, display, pixels = page.b.js(geometry)
        self.assertEqual((canvas, pixels, display), ([0, 0, 844, 390], [2532, 1170], 'none'))
        turn = 'return getComputedStyle(document.getElementById("turn")).display'
        self.assertEqual(page.b.js(turn), 'none')
        cdp('Emulation.setDeviceMetricsOverride', {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})
        page.b.wait(turn + ' != "none"', 10, 'the request to turn the phone')

    def test_a_damaged_profile_and_save_in_indexeddb_are_set_aside(self):
        page = Page(self).open(self.server)
        defaults = page.dump()['config']
        page.b.driver.execute_async_script("""
            const done = arguments[0];
            Module.FS.writeFile('/data/tradavorospec.cfg', new Uint8Array([1, 2, 3]));
            Module.FS.writeFile('/data/tradavorospec.sav', new Uint8Array(2735).fill(0xff));
            Module.FS.syncfs(false, (err) => done(String(err || '')));""")
        page.b.driver.refresh()
        page.b.wait('return window.tradavoro && tradavoro.state.phase == "running"', 60, 'the reloaded game')
        page.play([(30, 'began', 480, 320), (31, 'ended', 480, 320)], 60)  # the menu looks for a match to continue
        page.b.wait('return tradavoro.state.savesPending == 0')
        files = page.b.js('return Module.FS.readdir("/data")')
        self.assertIn('tradavorospec.cfg.bad', files)
        self.assertIn('tradavorospec.sav.bad', files)
        self.assertNotIn('tradavorospec.sav', files)
        self.assertEqual(page.dump()['config'], defaults)
        # Set aside in IndexedDB too, not only in memory.
        page.b.driver.refresh()
        page.b.wait('return window.tradavoro && tradavoro.state.phase == "running"', 60, 'the reloaded game')
        self.assertNotIn('tradavorospec.sav', page.b.js('return Module.FS.readdir("/data")'))

    def test_a_lost_webgl_context_is_restored_and_the_game_goes_on(self):
        page = Page(self).open(self.server)
        page.step_to(20)
        before = page.b.js('tradavoro.step(1); return tradavoro.picture();')
        page.b.driver.execute_async_script("""
            const done = arguments[0];
            const canvas = document.getElementById('canvas');
            const ext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
            canvas.addEventListener('webglcontextlost', () => {
              tradavoro.step(3);  // frames go on without a context
              setTimeout(() => ext.restoreContext(), 50);
            }, {once: true});
            canvas.addEventListener('webglcontextrestored', () => setTimeout(done, 0), {once: true});
            ext.loseContext();""")
        after = page.b.js('tradavoro.step(1); return tradavoro.picture();')
        mean, over = difference(picture(after), picture(before))
        self.assertLessEqual(over, ALLOW_OVER, 'mean %.3f' % mean)
        self.assertEqual(page.frames(), 25)
        self.assertEqual(page.b.js('return tradavoro.state.phase'), 'running')

    def test_the_clock_steps_sixty_frames_a_second_whatever_the_refresh(self):
        page = Page(self).open(self.server)
        for hz in (30, 60, 120, 144):
            start = page.frames()
            t0 = 1000000.0 * hz
            ran = page.b.js('let n = 0; for (let i = 0; i <= arguments[1]; i++) n += tradavoro.paint(arguments[0] + i * 1000 / arguments[1]); return n;',
                            t0, hz)
            with self.subTest(hz=hz):
                self.assertIn(ran, (60, 61), 'one second of refreshes at %d Hz' % hz)
            self.assertEqual(page.frames() - start, ran)
        # Five seconds hidden: one frame, not three hundred.
        ran = page.b.js('const t = 5e7; tradavoro.paint(t); return tradavoro.paint(t + 5000);')
        self.assertEqual(ran, 1)


class WebHostAlone(unittest.TestCase):
    """Tests that need a server or a browser set up their own way."""

    def site_copy(self, damage=None):
        """The site in a temporary directory, links to the build's files but for `damage`:
        {file name: bytes or None (missing)}."""
        tmp = tempfile.TemporaryDirectory(prefix='tradavoro-site-')
        self.addCleanup(tmp.cleanup)
        damage = damage or {}
        for name in os.listdir(SITE):
            if name in damage:
                if damage[name] is not None:
                    with open(os.path.join(tmp.name, name), 'wb') as f:
                        f.write(damage[name])
            else:
                os.symlink(os.path.join(SITE, name), os.path.join(tmp.name, name))
        return tmp.name

    def serve(self, site, port=0, log=None):
        server = browser.Server(site, port, log)
        self.addCleanup(server.stop)
        return server

    def test_a_failed_or_damaged_download_says_so_on_the_page(self):
        with open(os.path.join(SITE, 'tradavoro.data'), 'rb') as f:
            data = f.read()
        with open(os.path.join(SITE, 'tradavoro.wasm'), 'rb') as f:
            wasm = bytearray(f.read())
        wasm[len(wasm) // 2] ^= 0xff
        cases = {
            'truncated pack': ({'tradavoro.data': data[:len(data) // 2]}, 'The download of tradavoro.data is damaged'),
            'changed code': ({'tradavoro.wasm': bytes(wasm)}, 'The download of tradavoro.wasm is damaged'),
            'missing pack': ({'tradavoro.data': None}, 'The game could not be downloaded (tradavoro.data: 404)'),
        }
        page = browser.Browser()
        self.addCleanup(page.close)
        for what, (damage, text) in cases.items():
            with self.subTest(what):
                server = self.serve(self.site_copy(damage))
                page.driver.get(server.url)
                page.wait('return window.tradavoro && tradavoro.state.phase == "failed"', 60, 'the failure')
                self.assertIn(text, page.js('return document.getElementById("loading-text").textContent'))
                self.assertTrue(page.js('return getComputedStyle(document.getElementById("loading")).display != "none"'))
                self.assertFalse(page.js('return tradavoro.state.launched'))
                server.stop()

    def test_without_indexeddb_the_game_runs_says_progress_is_not_kept_and_no_save_is_done(self):
        server = self.serve(SITE)
        page = Page(self, query='manual-clock&seed=%d' % SEED)
        page.b.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                      {'source': 'Object.defineProperty(window, "indexedDB", {value: undefined});'})
        page.open(server)
        page.b.js('window.boxes = []; const real = Module.page.messageBox; '
                  'Module.page.messageBox = (title, text) => { boxes.push([title, text]); real(title, text); };')
        page.play(read_taps(MENU_TAPS), MATCH_FROM + 10)
        # The match start's save fails: the game says so once, and the player closes its box.
        self.assertEqual(page.b.js('return boxes'),
                         [['Not Saved', 'Nothing can be saved here: your progress is lost when the game closes.']])
        page.b.js('document.querySelector("#message-buttons button").click()')
        started = page.b.js('return tradavoro.state')
        # Turns go on, each start's save fails as well, and nobody is told again.
        page.play(read_taps(MATCH_RECORD, shift=MATCH_FROM), MATCH_FROM + 1300)
        state = page.b.js('return tradavoro.state')
        self.assertEqual(page.dump()['record']['curPlayer'], 0, 'the match is in its second human turn')
        self.assertEqual(state['phase'], 'running')
        self.assertFalse(state['persistent'])
        self.assertEqual(state['savesKept'], 0)
        self.assertGreaterEqual(state['savesFailed'], started['savesFailed'] + 2, 'the turn starts save')
        self.assertEqual(len(page.b.js('return boxes')), 1)
        self.assertIn('Progress will not be kept', page.b.js('return document.getElementById("notice").textContent'))
        self.assertTrue(page.b.js('return !document.getElementById("notice").classList.contains("hidden")'))
        self.assertEqual(page.b.console_errors(), [])

    def test_a_hidden_tab_stops_the_frames_and_the_music(self):
        server = self.serve(SITE)
        page = Page(self, query='manual-clock&seed=%d' % SEED).open(server)
        page.play(read_taps(MENU_TAPS), 300)
        page.b.js('tradavoro.runClock()')
        page.b.wait('return tradavoro.sound().musicPlaying', 20, 'the match music')
        page.b.js('document.addEventListener("visibilitychange", () => { if (!document.hidden) '
                  'window.shown = [performance.now(), tradavoro.frames()]; });')
        page.b.driver.minimize_window()
        page.b.wait('return document.hidden', 10, 'the tab hidden')
        hidden_at = page.frames()
        time.sleep(0.5)
        self.assertEqual(page.frames(), hidden_at)
        self.assertFalse(page.b.js('return tradavoro.sound().musicPlaying'))
        self.assertEqual(page.b.js('return tradavoro.sound().context'), 'suspended')
        window = page.b.driver.execute_cdp_cmd('Browser.getWindowForTarget', {})['windowId']
        page.b.driver.execute_cdp_cmd('Browser.setWindowBounds', {'windowId': window, 'bounds': {'windowState': 'normal'}})
        page.b.wait('return !document.hidden', 10, 'the tab shown again')
        page.b.wait('return tradavoro.frames() > %d' % (hidden_at + 10), 10, 'frames again')
        # No burst of the frames missed while hidden: since shown, no more than the time allows.
        ran, allowed = page.b.js('return [tradavoro.frames() - shown[1], (performance.now() - shown[0]) * 60 / 1000];')
        self.assertEqual(page.b.js('return shown[1]'), hidden_at)
        self.assertLessEqual(ran, allowed + 2)
        page.b.wait('return tradavoro.sound().musicPlaying', 10, 'the music again')

    def test_offline_the_page_starts_from_the_cache_and_a_new_build_fetches_only_its_changed_files(self):
        site = self.site_copy()
        log = os.path.join(site, '..', os.path.basename(site) + '.log')
        self.addCleanup(lambda: os.path.exists(log) and os.remove(log))
        server = self.serve(site, log=log)
        page = Page(self, query='').open(server)
        page.b.driver.set_script_timeout(60)
        cached = """
            const done = arguments[arguments.length - 1];
            (async () => {
              const cache = await caches.open('tradavoro-files');
              while (!(await cache.match('files.json?build=' + arguments[0]))) await new Promise((t) => setTimeout(t, 50));
              done((await cache.keys()).map((r) => r.url.slice(location.origin.length + 1)).sort());
            })();"""
        a = self.listing(site)
        self.assertEqual(page.b.driver.execute_async_script(cached, a['version']), self.cache_keys(a))
        page.b.driver.execute_async_script('navigator.serviceWorker.ready.then(() => arguments[0]())')

        # Build B: only the code's script changed; its list and worker written as the build writes them.
        with open(os.path.join(SITE, 'tradavoro.js'), 'rb') as f:
            code = f.read()
        for name in ('tradavoro.js', 'files.json', 'sw.js'):
            os.remove(os.path.join(site, name))
        with open(os.path.join(site, 'tradavoro.js'), 'wb') as f:
            f.write(code + b'\n// build B\n')
        subprocess.run(['cmake', '-DSITE=' + site, '-DSW_TEMPLATE=' + os.path.join(HERE, '..', '..', 'host', 'web', 'sw.js.in'),
                        '-P', os.path.join(HERE, '..', '..', 'host', 'web', 'FileList.cmake')], check=True)
        b = self.listing(site)
        self.assertNotEqual(b['version'], a['version'])
        open(log, 'w').close()
        # The new worker registered at once under its build's address (the browser looks for
        # a new sw.js in its own time, seconds to a minute), and waited for as it takes over.
        self.assertEqual(page.b.driver.execute_async_script("""
            const done = arguments[1];
            (async () => {
              const r = await navigator.serviceWorker.register('sw.js?build=' + arguments[0]);
              const w = r.installing || r.waiting;
              if (!w) return done('no new worker');
              while (w.state !== 'activated' && w.state !== 'redundant')
                await new Promise((t) => w.addEventListener('statechange', t, {once: true}));
              done(w.state);
            })();""", b['version']), 'activated')
        self.assertEqual(page.b.driver.execute_async_script(cached, b['version']), self.cache_keys(b),
                         "build A's entries are gone")
        with open(log) as f:
            fetched = f.read().split()
        code_b = [f for f in b['files'] if f['name'] == 'tradavoro.js'][0]
        self.assertIn('/tradavoro.js?v=' + code_b['sha256'][:16], fetched)
        self.assertEqual([p for p in fetched if p.split('?')[0] not in ('/sw.js', '/files.json', '/tradavoro.js')], [],
                         'only the changed file is downloaded again')

        server.stop()
        page.b.driver.refresh()
        page.b.wait('return window.tradavoro && tradavoro.state.phase != "loading"', 60, 'the game offline')
        self.assertEqual(page.b.js('return tradavoro.state.phase'), 'running')
        page.b.wait('return tradavoro.frames() > 5', 20, 'frames offline')
        self.assertEqual(page.b.js('return tradavoro.state.download.files'), b['files'], "build B's files")

    @staticmethod
    def listing(site):
        with open(os.path.join(site, 'files.json')) as f:
            return json.load(f)

    @staticmethod
    def cache_keys(listing):
        return sorted(['files.json?build=' + listing['version']] +
                      ['%s?v=%s' % (f['name'], f['sha256'][:16]) for f in listing['files']])


def main():
    global SITE, DESKTOP
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    SITE, DESKTOP = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    del sys.argv[1:3]
    unittest.main(verbosity=2)


if __name__ == '__main__':
    main()
