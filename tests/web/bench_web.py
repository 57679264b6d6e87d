"""Figures of the browser build, printed: python3 tests/web/bench_web.py SITE_DIR DESKTOP_BINARY

- download size of every file of the page, as served and gzip-compressed;
- time from navigation to the logo's first frame on the display's clock, on a first visit
  (a new browser profile: everything downloaded) and on the next (from the service worker);
- time from navigation to a match's first frame drawn and read back (stage 1 started
  directly, as a record starts it), first visit and next;
- frame time of 300 frames of a recorded match, every one drawn, the game already running:
  headless Chromium (WebGL on SwiftShader) against the desktop host offscreen with its
  software renderer and with its GL renderer (EGL, Mesa's llvmpipe), on the same record."""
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
WARM = 30  # frames run before the timed ones: the launch, the textures' upload
FRAMES = 300


def record_cut(record, end, taps_before=None):
    """The record's header with `# end END` and its touches before frame taps_before."""
    keep = []
    for line in record.splitlines():
        if line.startswith('# end'):
            continue
        if line.startswith('#') or (line and line[0].isdigit() and int(line.split()[0]) < (taps_before or end)):
            keep.append(line)
    return '\n'.join(keep) + '\n# end %d\n' % end


# Hands the record over the moment the page waits for it, and notes when its last frame
# has been drawn and read back.
AUTO_REPLAY = """
if (location.search.includes('replay')) {
  const wait = setInterval(() => {
    if (!window.tradavoro || tradavoro.state.phase != 'awaiting-replay') return;
    clearInterval(wait);
    tradavoro.replay(%s, true);
    tradavoro.picture();
    window.matchFrameAt = performance.now();
  }, 1);
}"""


def main():
    site, desktop = sys.argv[1], sys.argv[2]
    with open(os.path.join(site, 'files.json')) as f:
        listing = json.load(f)
    print('download                 bytes      gzip')
    total = total_gz = 0
    for f in listing['files']:
        with open(os.path.join(site, f['name']), 'rb') as fh:
            raw = fh.read()
        gz = len(gzip.compress(raw, 6))
        total += len(raw)
        total_gz += gz
        print(f'  {f["name"]:<21} {len(raw):>9} {gz:>9}')
    print(f'  {"all":<21} {total:>9} {total_gz:>9}', flush=True)

    with open(RECORD) as f:
        record = f.read()
    start_only = record_cut(record, 2)
    warm = record_cut(record, WARM)
    # The timed frames' touches, handed to the page before the frames they came before.
    phases = {'began': 0, 'moved': 1, 'ended': 2, 'cancelled': 3}
    touches = [(int(w[0]), phases[w[1]], float(w[2]), float(w[3])) for w in (l.split() for l in record.splitlines())
               if w and w[0].isdigit() and WARM <= int(w[0]) < WARM + FRAMES]

    server = browser.Server(site)
    figures = {k: [] for k in ('logo first', 'logo next', 'match first', 'match next', 'browser')}
    try:
        # Each kind of visit in a new browser profile: the first visit downloads everything,
        # the next comes from the service worker's cache.
        for _ in range(RUNS):
            for kind, query, done in (('logo', '', 'tradavoro.state.timings.firstFrame'),
                                      ('match', '?replay', 'window.matchFrameAt')):
                page = browser.Browser()
                try:
                    page.driver.set_script_timeout(300)
                    page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                                {'source': AUTO_REPLAY % json.dumps(start_only)})
                    page.driver.get(server.url + query)
                    figures[kind + ' first'].append(page.wait('return window.tradavoro && ' + done, 60))
                    page.driver.execute_async_script("""
                        const done = arguments[1];
                        navigator.serviceWorker.ready.then(async () => {
                          while (!(await caches.keys()).includes('tradavoro-' + arguments[0])) await new Promise((t) => setTimeout(t, 20));
                          done();
                        });""", listing['version'])
                    page.driver.refresh()
                    figures[kind + ' next'].append(page.wait('return window.tradavoro && ' + done, 60))
                finally:
                    page.close()
        # The frame time: the game runs WARM frames of the record, then FRAMES more are timed.
        page = browser.Browser()
        try:
            page.driver.set_script_timeout(300)
            for _ in range(RUNS):
                page.driver.get(server.url + '?manual-clock&replay&fresh=' + str(time.time()))
                page.wait('return window.tradavoro && tradavoro.state.phase == "awaiting-replay"', 60)
                ms = page.js('tradavoro.replay(arguments[0]); const t = performance.now();'
                             'for (const [f, phase, x, y] of arguments[1]) {'
                             '  tradavoro.step(f - tradavoro.frames(), true); tradavoro.touch(phase, x, y); }'
                             'tradavoro.step(arguments[2] - tradavoro.frames(), true);'
                             'tradavoro.picture();'  # reading the picture back waits for every frame
                             'return performance.now() - t;', warm, touches, WARM + FRAMES)
                figures['browser'].append(ms / FRAMES)
        finally:
            page.close()
    finally:
        server.stop()

    # The desktop: the same record to WARM and to WARM + FRAMES frames; the difference is
    # the frames alone, without the process start and the launch.
    def desktop_ms(renderer):
        runs = []
        for _ in range(RUNS):
            took = []
            for end in (WARM, WARM + FRAMES):
                with tempfile.NamedTemporaryFile('w', suffix='.rec') as rec:
                    rec.write(record_cut(record, end))
                    rec.flush()
                    t = time.perf_counter()
                    subprocess.run([desktop, '--offscreen', '--renderer', renderer, '--draw-every-frame', '--replay', rec.name],
                                   check=True, capture_output=True)
                    took.append(time.perf_counter() - t)
            runs.append((took[1] - took[0]) * 1000 / FRAMES)
        return runs

    figures['desktop software'] = desktop_ms('software')
    figures['desktop gl'] = desktop_ms('gl')

    med = lambda v: sorted(v)[len(v) // 2]
    show = lambda v, f='%.0f': ', '.join(f % x for x in v)
    print(f'navigation to the logo, first visit     {med(figures["logo first"]):7.0f} ms   ({show(figures["logo first"])})')
    print(f'navigation to the logo, next visit      {med(figures["logo next"]):7.0f} ms   ({show(figures["logo next"])})')
    print(f'navigation to a match frame, first      {med(figures["match first"]):7.0f} ms   ({show(figures["match first"])})')
    print(f'navigation to a match frame, next       {med(figures["match next"]):7.0f} ms   ({show(figures["match next"])})')
    print(f'frame, browser (WebGL on SwiftShader)   {med(figures["browser"]):7.2f} ms   ({show(figures["browser"], "%.2f")})')
    print(f'frame, desktop (software renderer)      {med(figures["desktop software"]):7.2f} ms   ({show(figures["desktop software"], "%.2f")})')
    print(f'frame, desktop (GL renderer, llvmpipe)  {med(figures["desktop gl"]):7.2f} ms   ({show(figures["desktop gl"], "%.2f")})')
    print(f'(medians of {RUNS}; frames: {FRAMES} of the stage 1 record after its first {WARM}, every one drawn)')


if __name__ == '__main__':
    main()
