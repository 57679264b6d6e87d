#!/usr/bin/env python3
"""Whole-process start-up and exit of the desktop host, offscreen, straight into a stage.

    start_time.py [--runs N] [--stage S] [--probe FILE] BIN[:ASSETS] [BIN[:ASSETS] ...]

Runs each binary in turn (A B A B ...), N times each, as
`BIN --offscreen --stage S --seed 1 --frames 2 [--assets ASSETS] --data TMP` (frame 0 is the
logo, frame 1 the match's first frame), and prints per binary the median and the spread
(min, 10th and 90th percentile, max) of:
  first_frame_ms  from spawning the process to the match's first frame on screen
  exit_ms         from that frame to the process's end
  whole_ms        the whole process
Frame times come from the present probe (tradavoro_present_probe.so, built with the benchmarks),
preloaded into each run; it writes the time of every presented frame.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PROBE = os.path.join(HERE, '..', '..', 'build', 'release', 'bench', 'tradavoro_present_probe.so')


def percentile(values, p):
    s = sorted(values)
    k = (len(s) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def run_once(index, binary, assets, stage, probe, tmp):
    log = os.path.join(tmp, 'present.log')
    # A data directory per binary: builds may keep their files in different forms.
    data = os.path.join(tmp, 'data%d' % index)
    if os.path.exists(log):
        os.remove(log)
    env = dict(os.environ, LD_PRELOAD=probe, TRADAVORO_PRESENT_LOG=log)
    args = [binary, '--offscreen', '--stage', str(stage), '--seed', '1', '--frames', '2', '--data', data]
    if assets:
        args += ['--assets', assets]
    t0 = time.monotonic_ns()
    rc = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE).returncode
    t1 = time.monotonic_ns()
    if rc != 0:
        sys.exit(f'{binary} exited with {rc}')
    with open(log) as f:
        presents = [int(line) for line in f if line.strip()]
    if len(presents) < 2:
        sys.exit(f'{binary}: {len(presents)} frames presented, 2 wanted (is the probe preloaded?)')
    frame = presents[1]
    return (frame - t0) / 1e6, (t1 - frame) / 1e6, (t1 - t0) / 1e6


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--runs', type=int, default=40)
    ap.add_argument('--stage', type=int, default=10)
    ap.add_argument('--probe', default=DEFAULT_PROBE)
    ap.add_argument('binaries', nargs='+', metavar='BIN[:ASSETS]')
    o = ap.parse_args()
    probe = os.path.abspath(o.probe)
    if not os.path.isfile(probe):
        sys.exit(f'no present probe at {probe} (build the release preset with the benchmarks)')
    targets = [(b.split(':', 1) + [''])[:2] for b in o.binaries]
    results = {i: ([], [], []) for i in range(len(targets))}
    with tempfile.TemporaryDirectory(prefix='tradavoro-start-') as tmp:
        for i, (binary, assets) in enumerate(targets):
            run_once(i, binary, assets, o.stage, probe, tmp)  # warm the file cache
        for _ in range(o.runs):
            for i, (binary, assets) in enumerate(targets):
                for series, value in zip(results[i], run_once(i, binary, assets, o.stage, probe, tmp)):
                    series.append(value)
    load = os.getloadavg()
    print(f'{o.runs} alternating runs each, stage {o.stage}, load {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}')
    for i, (binary, assets) in enumerate(targets):
        print(f'{binary}' + (f' (assets {assets})' if assets else ''))
        for name, series in zip(('first_frame_ms', 'exit_ms', 'whole_ms'), results[i]):
            print(f'  {name:15s} median {statistics.median(series):7.1f}   min {min(series):6.1f}  '
                  f'p10 {percentile(series, 0.1):6.1f}  p90 {percentile(series, 0.9):6.1f}  max {max(series):6.1f}')


if __name__ == '__main__':
    main()
