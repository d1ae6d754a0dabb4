#!/usr/bin/python3
"""The page's frame pacing in real time in headless Chromium: the median
interval between the frames a program shows, over 600 frames after its
title, against 1/60 s and against the page's own animation frame interval
measured in the same run.

Usage: pacing_bench.py SITE_DIR"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import devtools  # noqa: E402

FRAMES = 600
GOAL = 0.02  # within 2 %
LIMIT_S = 300  # a guard against a hang, not a goal


def wait(tab, expression):
    deadline = time.monotonic() + LIMIT_S
    while not tab.evaluate(expression):
        if time.monotonic() > deadline:
            sys.exit('pacing bench: no end within %d s' % LIMIT_S)
        time.sleep(0.2)


def row(name, measure, floor):
    ratio = measure / floor
    verdict = 'ok' if abs(ratio - 1) <= GOAL else 'SLOW'
    print('%s measure=%.3fms floor=%.3fms ratio=%.3f goal=%.2f..%.2f %s'
          % (name, measure, floor, ratio, 1 - GOAL, 1 + GOAL, verdict))
    return verdict == 'ok'


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    server = devtools.Server(sys.argv[1])
    browser = devtools.Browser()
    try:
        with browser.tab() as tab:
            # The page's own frame interval, from its animation frames.
            tab.open(server.url + 'index.html')
            tab.evaluate("window.rafTimes = []; (function step(t) { window.rafTimes.push(t);"
                         " if (window.rafTimes.length <= 241) requestAnimationFrame(step); })"
                         "(performance.now())")
            wait(tab, 'window.rafTimes.length > 241')
            raf = tab.evaluate('window.rafTimes.slice(1)')
            display = statistics.median(b - a for a, b in zip(raf, raf[1:]))
            # Frame 0 is the title, shown for seconds: the intervals start after it.
            tab.open(server.url + 'globe.html?VELMORA_SEED=7&VELMORA_FRAMES=%d' % (FRAMES + 1))
            wait(tab, "document.getElementById('status').textContent.indexOf('exit') === 0")
            times = tab.evaluate('window.velmora.times')[1:]
            if len(times) < FRAMES + 1:
                sys.exit('pacing bench: only %d frames shown' % len(times))
            intervals = [b - a for a, b in zip(times, times[1:])][-FRAMES:]
            median = statistics.median(intervals)
            good = row('web_pacing_median_interval_vs_1/60s', median, 1000 / 60)
            good = row('web_pacing_median_interval_vs_page_frames', median, display) and good
    finally:
        browser.close()
        server.close()
    sys.exit(0 if good else 1)


if __name__ == '__main__':
    main()
