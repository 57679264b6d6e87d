"""Screenshots of the page as a person sees it: python3 tests/web/shots_web.py SITE_DIR [OUT_DIR]
A phone held sideways (844 x 390 at 3 pixels a point, touch), the same phone upright, and a
wide desktop window (1600 x 700), each at the main menu; into build/shots/web/ by default."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402

WINDOWS = {
    'phone-landscape': dict(width=844, height=390, touch=True, scale=3),
    'phone-portrait': dict(width=390, height=844, touch=True, scale=3),
    'desktop-wide': dict(width=1600, height=700),
}


def main():
    site = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(browser.ROOT, 'build', 'shots', 'web')
    os.makedirs(out, exist_ok=True)
    server = browser.Server(site)
    try:
        for name, window in WINDOWS.items():
            b = browser.Browser(**window)
            try:
                b.open(server.url + '?manual-clock')
                b.js('tradavoro.step(30)')
                b.tap(480, 320)  # the logo: on to the menu
                b.js('tradavoro.step(40)')
                path = os.path.join(out, name + '.png')
                b.driver.save_screenshot(path)
                print(path)
            finally:
                b.close()
    finally:
        server.stop()


if __name__ == '__main__':
    main()
