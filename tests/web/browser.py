"""Headless Chromium for the browser tests: the page served on 127.0.0.1, touches through
the DevTools protocol, the console collected."""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))


class Server:
    """The page's server (scripts/serve-web.py) on a free port of 127.0.0.1; with log, the
    paths it was asked for are appended to that file."""

    def __init__(self, site, port=0, log=None):
        self.site = site
        self.proc = subprocess.Popen([sys.executable, os.path.join(ROOT, 'scripts', 'serve-web.py'), site, str(port),
                                      *([log] if log else [])], stdout=subprocess.PIPE, text=True)
        self.url = self.proc.stdout.readline().strip()
        if not self.url.startswith('http://127.0.0.1:'):
            raise RuntimeError('the server did not start')
        self.port = int(self.url.rsplit(':', 1)[1].strip('/'))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.proc.stdout.close()


def chromium(width=960, height=640, touch=False, scale=1.0, profile=None):
    opts = webdriver.ChromeOptions()
    opts.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--disable-quic', '--disable-gpu-sandbox', '--autoplay-policy=no-user-gesture-required',
            '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
            '--user-data-dir=' + profile, f'--window-size={width},{height}', f'--force-device-scale-factor={scale}']
    if os.geteuid() == 0:
        args.append('--no-sandbox')
    for a in args:
        opts.add_argument(a)
    opts.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(shutil.which('chromedriver') or '/usr/bin/chromedriver'), options=opts)
    if touch:
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': touch})
    return driver


class Browser:
    def __init__(self, width=960, height=640, **kw):
        self.profile = tempfile.mkdtemp(prefix='tradavoro-chromium-')
        self.size = (width, height)
        self.driver = chromium(profile=self.profile, width=width, height=height, **kw)

    def forget(self, url):
        """As before a first visit of url's site, in the same browser (a new one takes a
        second or two to start): its storage, caches and service worker gone, the console
        read, the window at its first size."""
        self.driver.get('about:blank')  # closes the page's database
        origin = url.split('/', 3)
        self.driver.execute_cdp_cmd('Storage.clearDataForOrigin', {'origin': '/'.join(origin[:3]), 'storageTypes': 'all'})
        self.driver.get_log('browser')
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': self.size[0], 'height': self.size[1], 'deviceScaleFactor': 1, 'mobile': False})

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, script, timeout=60, what=None):
        end = time.time() + timeout
        while time.time() < end:
            v = self.js(script)
            if v:
                return v
            time.sleep(0.05)
        raise AssertionError('timed out waiting for ' + (what or script) + '; page state: ' +
                             repr(self.js('return window.tradavoro && tradavoro.state')))

    def open(self, url):
        self.driver.get(url)
        return self.wait('return window.tradavoro && (tradavoro.state.phase != "loading")', what='the game to start')

    def console_errors(self):
        return [e for e in self.driver.get_log('browser') if e['level'] == 'SEVERE']

    # Touches in CSS pixels of the page, through the DevTools protocol.
    def touch(self, kind, x, y):
        points = [] if kind in ('touchEnd', 'touchCancel') else [{'x': x, 'y': y, 'id': 0}]
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})

    def design_to_page(self, x, y):
        r = self.js('const r = document.getElementById("canvas").getBoundingClientRect();'
                    'return [r.left, r.top, r.width, r.height];')
        return r[0] + x / 960 * r[2], r[1] + (1 - y / 640) * r[3]

    def tap(self, x, y):
        px, py = self.design_to_page(x, y)
        self.touch('touchStart', px, py)
        self.touch('touchEnd', px, py)
