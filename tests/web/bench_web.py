"""Figures of the browser build, printed: python3 tests/web/bench_web.py SITE_DIR DESKTOP_BINARY

- download size of the code and the asset pack, as served and gzip-compressed;
- time from navigation to the logo's first frame and to a match's first frame (stage 1
  started directly, as a record starts it);
- frame time of a recorded match in headless Chromium (WebGL on SwiftShader, every frame
  drawn) against the desktop host's offscreen software renderer on the same record."""
import gzip
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RECORD = os.path.join(HERE, '..', 'desktop', 'data', 'stage1-game.rec')
RUNS = 3
FRAMES = 300


def main():
    site, desktop = sys.argv[1], sys.argv[2]
    with open(os.path.join(site, 'files.json')) as f:
        files = json.load(f)['files']
    print('download            bytes      gzip')
    total = total_gz = 0
    for f in files:
        with open(os.path.join(site, f['name']), 'rb') as fh:
            raw = fh.read()
        gz = len(gzip.compress(raw, 6))
        total += len(raw)
        total_gz += gz
        print(f'  {f["name"]:<16} {len(raw):>9} {gz:>9}')
    print(f'  {"all":<16} {total:>9} {total_gz:>9}', flush=True)

    with open(RECORD) as f:
        record = f.read()
    # A record of a direct start to stage 1 that ends at its first match frame.
    start_only = '\n'.join(l for l in record.splitlines() if l.startswith('#') and not l.startswith('# end')) + '\n# end 2\n'
    # Its first 300 frames, every one drawn, for the frame time.
    first = '\n'.join(l for l in record.splitlines()
                      if l.startswith('#') and not l.startswith('# end') or l and l[0].isdigit() and int(l.split()[0]) < FRAMES)
    first += '\n# end %d\n' % FRAMES

    server = browser.Server(site)
    page = browser.Browser()
    page.driver.set_script_timeout(300)
    try:
        logo, match, web_frame = [], [], []
        for _ in range(RUNS):
            page.driver.get(server.url + '?manual-clock&fresh=' + str(time.time()))
            page.wait('return window.tradavoro && tradavoro.state.phase == "running"', 60)
            logo.append(page.js('return tradavoro.state.timings.navigationToLaunch;'))
            page.driver.get(server.url + '?manual-clock&replay&fresh=' + str(time.time()))
            page.wait('return window.tradavoro && tradavoro.state.phase == "awaiting-replay"', 60)
            match.append(page.js('tradavoro.replay(arguments[0], true); return performance.now();', start_only))
            page.driver.get(server.url + '?manual-clock&replay&fresh=' + str(time.time()))
            page.wait('return window.tradavoro && tradavoro.state.phase == "awaiting-replay"', 60)
            ms, frames = page.js('const t = performance.now(); const n = tradavoro.replay(arguments[0], true);'
                                 # reading the picture back waits for the GPU to finish every frame
                                 'tradavoro.picture();'
                                 'return [performance.now() - t, n];', first)
            web_frame.append(ms / frames)
    finally:
        page.close()
        server.stop()

    desk = []
    for _ in range(RUNS):
        t = time.perf_counter()
        with tempfile.NamedTemporaryFile('w', suffix='.rec') as rec:
            rec.write(first)
            rec.flush()
            subprocess.run([desktop, '--offscreen', '--replay', rec.name], check=True, capture_output=True)
        desk.append((time.perf_counter() - t) * 1000 / FRAMES)

    med = lambda v: sorted(v)[len(v) // 2]
    print(f'navigation to the logo       {med(logo):8.0f} ms   (median of {RUNS}: {", ".join("%.0f" % v for v in logo)})')
    print(f'navigation to a match frame  {med(match):8.0f} ms')
    print(f'frame, browser (SwiftShader) {med(web_frame):8.2f} ms   (stage 1 record, {frames} frames, all drawn)')
    print(f'frame, desktop (offscreen)   {med(desk):8.2f} ms   (same record, process start included)')


if __name__ == '__main__':
    main()
