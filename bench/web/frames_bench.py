#!/usr/bin/python3
"""What a shown frame costs in headless Chromium, each program unpaced
(VELMORA_FPS=0), against what its drawing costs:
  web_show_P      the page's time per shown frame less the wasm drawing's,
                  against a budget of 100 us
  web_still       the page's time per shown frame of a page whose frames
                  never change (a probe built beside the site), against a
                  budget of 50 us
  web_drawing_P   the wasm drawing per frame (the same module in the same
                  page on the headless video, which shows nothing) against
                  the native program's, timed in the same run (goal 2.0,
                  2.5 for globe, whose sines and cosines weigh)
Each figure is the difference between a long and a short run, so start-up
and the title drop out; the drawing is timed after an untimed long run. The
whole is measured three times; a row's ratio is the median of the three,
with their spread.

Usage: frames_bench.py SITE_DIR BUILD_DIR"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import devtools  # noqa: E402

PROGRAMS = ['rockfield', 'lattice', 'tumble', 'globe']
SHORT, LONG = 60, 660  # frames shown on the page
DRAW_SHORT, DRAW_LONG = 100, 5100  # frames drawn headless, in the page and native
ROUNDS = 3
LIMIT_S = 300  # a guard against a hang, not a goal
STILL_FRAMES = 5000
SHOW_BUDGET_MS = 0.1
STILL_BUDGET_MS = 0.05
DRAWING_GOALS = {'rockfield': 2.0, 'lattice': 2.0, 'tumble': 2.0, 'globe': 2.5}


def wait(tab, expression):
    deadline = time.monotonic() + LIMIT_S
    while not tab.evaluate(expression):
        if time.monotonic() > deadline:
            sys.exit('frames bench: no end within %d s' % LIMIT_S)
        time.sleep(0.1)


def page_ms_per_frame(tab, server, page, frames):
    """The page's time between its first shown frame after the title and its last."""
    tab.open(server.url + '%s.html?VELMORA_SEED=7&VELMORA_FPS=0&VELMORA_FRAMES=%d' % (page, frames))
    wait(tab, "document.getElementById('status').textContent.indexOf('exit') === 0")
    if tab.evaluate("document.getElementById('status').textContent") != 'exit 0':
        sys.exit('frames bench: %s did not end with exit 0' % page)
    times = tab.evaluate('window.velmora.times')
    return times[-1] - times[1], len(times) - 2


def drawing_ms(tab, program, frames):
    """The same module in the same page on the headless video: main's time."""
    tab.evaluate(
        "window.drawn = null; velmora_%s({ thisProgram: '%s', arguments: [], velmoraHeadless: true,"
        " velmoraQuery: '?VELMORA_FPS=0&VELMORA_SEED=7&VELMORA_FRAMES=%d',"
        " print: function () {}, printErr: function () {},"
        " preRun: function () { window.drawStart = performance.now(); },"
        " onExit: function (status) { window.drawStatus = status;"
        " window.drawn = performance.now() - window.drawStart; } })"
        % (program, program, frames))
    wait(tab, 'window.drawn !== null')
    # A run that ended early would time nothing and pass.
    status = tab.evaluate('window.drawStatus')
    if status != 0:
        sys.exit('frames bench: %s in the page ended with %s' % (program, status))
    return tab.evaluate('window.drawn')


def native_ms(build, program, frames):
    """The native program's CPU time for the same run."""
    path = os.path.join(build, program, program)
    env = {k: v for k, v in os.environ.items() if not k.startswith('VELMORA_')}
    env.update(VELMORA_VIDEO='headless', VELMORA_FPS='0', VELMORA_SEED='7', VELMORA_FRAMES=str(frames))
    child = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit('frames bench: %s ended with %d' % (path, child.returncode))
    return (usage.ru_utime + usage.ru_stime) * 1000


def one_round(tab, server, site, build):
    rows = {}
    for program in PROGRAMS:
        span, shown = page_ms_per_frame(tab, server, site + '/' + program, LONG)
        page = span / shown
        drawn = DRAW_LONG - DRAW_SHORT
        # Untimed: the browser compiles a module's busy code a second time,
        # optimised, only once it has run a while, which the long run alone
        # would pay.
        drawing_ms(tab, program, DRAW_LONG)
        drawing = (drawing_ms(tab, program, DRAW_LONG) - drawing_ms(tab, program, DRAW_SHORT)) / drawn
        native = (native_ms(build, program, DRAW_LONG) - native_ms(build, program, DRAW_SHORT)) / drawn
        rows['web_show_' + program] = (max(page - drawing, 0.0), SHOW_BUDGET_MS, 1.0, 'budget')
        rows['web_drawing_' + program] = (drawing, max(native, 1e-6), DRAWING_GOALS[program], 'floor')
    span, shown = page_ms_per_frame(tab, server, 'bench/still_page', STILL_FRAMES)
    rows['web_still'] = (span / shown, STILL_BUDGET_MS, 1.0, 'budget')
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    # The still page sits beside the site and loads the site's scripts.
    web = os.path.dirname(os.path.abspath(sys.argv[1]))
    if not os.path.exists(os.path.join(web, 'bench', 'still_page.html')):
        sys.exit('frames bench: no bench/still_page.html beside %s' % sys.argv[1])
    server = devtools.Server(web)
    browser = devtools.Browser()
    rounds = []
    try:
        for _ in range(ROUNDS):
            with browser.tab() as tab:
                rounds.append(one_round(tab, server, os.path.basename(os.path.abspath(sys.argv[1])), sys.argv[2]))
    finally:
        browser.close()
        server.close()
    good = True
    for name in sorted(rounds[0]):
        ratios = sorted(r[name][0] / r[name][1] for r in rounds)
        middle = [r[name] for r in rounds if r[name][0] / r[name][1] == ratios[len(ratios) // 2]][0]
        measure, against, goal, kind = middle
        ratio = measure / against
        verdict = 'ok' if ratio <= goal else 'SLOW'
        good = good and verdict == 'ok'
        print('%-19s measure=%.1fus %s=%.1fus ratio=%.2f spread=%.2f-%.2f goal=%.2f %s'
              % (name, measure * 1000, kind, against * 1000, ratio, ratios[0], ratios[-1], goal, verdict))
    sys.exit(0 if good else 1)


if __name__ == '__main__':
    main()
