#!/usr/bin/python3
"""The built site in headless Chromium, served on 127.0.0.1: every program's
page runs to its end, shows the same pictures as the desktop build's
headless recording, ends on a real key, refuses bad settings as the desktop
does; the index shows the four programs.

Usage: site_test.py SITE_DIR DESKTOP_BUILD_DIR"""
import os
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import png  # noqa: E402

PROGRAMS = ['rockfield', 'lattice', 'tumble', 'globe']
# The title is frame 0; with this limit the last frame shown is frame 5.
FRAMES = 4
# Generous guards against a hang; no case waits for a time, only for an event.
VIRTUAL_LIMIT_MS = 120000
REAL_LIMIT_S = 120


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def desktop_run(desktop, program, environment):
    env = {k: v for k, v in os.environ.items() if not k.startswith('VELMORA_')}
    env.update(environment)
    env['VELMORA_VIDEO'] = 'headless'
    binary = os.path.join(desktop, program, program)
    return subprocess.run([binary], env=env, capture_output=True, text=True, timeout=REAL_LIMIT_S)


_recorded = {}


def desktop_frames(desktop, program, folder, adapter=None):
    """The headless desktop run's frames with the same seed and frame limit."""
    if (program, adapter) not in _recorded:
        _recorded[(program, adapter)] = _record(desktop, program, folder, adapter)
    return _recorded[(program, adapter)]


def _record(desktop, program, folder, adapter):
    pattern = os.path.join(folder, '%s-%s-%%04d.png' % (program, adapter or 'default'))
    settings = {'VELMORA_SEED': '7', 'VELMORA_FRAMES': str(FRAMES), 'VELMORA_FPS': '60',
                'VELMORA_RECORD': pattern}
    if adapter:
        settings['VELMORA_ADAPTER'] = adapter
    run = desktop_run(desktop, program, settings)
    check(run.returncode == 0, '%s on the desktop: status %d: %s' % (program, run.returncode, run.stderr))
    frames = []
    while os.path.exists(pattern % len(frames)):
        frames.append(png.read(pattern % len(frames)))
    check(len(frames) >= 6, '%s on the desktop recorded %d frames' % (program, len(frames)))
    return frames


def same_picture(shown, expected, what):
    width, height, rows = shown
    check((width, height) == expected[:2],
          '%s: %dx%d on the page, %dx%d on the desktop' % ((what, width, height) + expected[:2]))
    differing = [(x, y) for y in range(height) for x in range(width) if rows[y][x] != expected[2][y][x]]
    if differing:
        x, y = differing[0]
        raise Failure('%s: %d pixels differ, the first at (%d, %d): %s on the page, %s on the desktop'
                      % (what, len(differing), x, y, rows[y][x], expected[2][y][x]))


def status(browser):
    return browser.evaluate("document.getElementById('status').textContent")


def run_virtual_until(browser, done, step_ms=100):
    spent = 0
    while not done():
        check(spent < VIRTUAL_LIMIT_MS, 'still %r after %d ms of virtual time' % (status(browser), spent))
        browser.advance(step_ms)
        spent += step_ms


def png_complete(path):
    with open(path, 'rb') as file:
        return file.read().endswith(b'IEND\xaeB`\x82')


def wait_real(browser, done, what):
    deadline = time.monotonic() + REAL_LIMIT_S
    while not done():
        check(time.monotonic() < deadline, 'no %s within %d s: status %r' % (what, REAL_LIMIT_S, status(browser)))
        time.sleep(0.05)


# --- the cases -----------------------------------------------------------------

# Each program as it starts, and the other adapters' modes (640 x 200 in
# two colours, 640 x 350) through the address.
VIRTUAL_RUNS = [(program, None) for program in PROGRAMS] + [('rockfield', 'cga'), ('globe', 'ega')]


def case_run_in_virtual_time(browser, server, desktop, folder, program, adapter):
    """The title frame and frame 5 as the desktop recorded them, and exit 0."""
    expected = desktop_frames(desktop, program, folder, adapter)
    query = 'VELMORA_SEED=7&VELMORA_FRAMES=%d' % FRAMES + ('&VELMORA_ADAPTER=' + adapter if adapter else '')
    browser.open_in_virtual_time(server.url + '%s.html?%s' % (program, query))
    # The title stays for seconds: while only it has been shown, it is on the canvas.
    run_virtual_until(browser, lambda: browser.evaluate('window.velmora.frames') >= 1)
    check(browser.evaluate('window.velmora.frames') == 1, 'the title was not the only frame shown first')
    same_picture(png.decode(browser.canvas_png('screen')), expected[0], program + ' title frame')
    run_virtual_until(browser, lambda: status(browser) != 'running')
    check(status(browser) == 'exit 0', 'ended with %r' % status(browser))
    shown = browser.evaluate('window.velmora.frames')
    check(shown == len(expected), '%d frames on the page, %d on the desktop' % (shown, len(expected)))
    same_picture(png.decode(browser.canvas_png('screen')), expected[5], program + ' frame 5')


def press(key, code, virtual_key, text=''):
    def send(browser):
        for kind in ('keyDown', 'keyUp'):
            browser.send('Input.dispatchKeyEvent', type=kind, key=key, code=code,
                         windowsVirtualKeyCode=virtual_key, text=text if kind == 'keyDown' else '')
    return send


def click(element_id):
    def send(browser):
        box = browser.evaluate("(function () { var r = document.getElementById('%s')"
                               ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()"
                               % element_id)
        for kind in ('mousePressed', 'mouseReleased'):
            browser.send('Input.dispatchMouseEvent', type=kind, x=box[0], y=box[1], button='left', clickCount=1)
    return send


# Real input events from the browser's input layer, each ending a running program.
REAL_INPUT = [
    ('rockfield', 'VELMORA_SEED=7', 'the key x', press('x', 'KeyX', 88, 'x')),
    ('lattice', 'VELMORA_SEED=7', 'Escape', press('Escape', 'Escape', 27)),
    ('tumble', 'VELMORA_SEED=7', 'the up arrow', press('ArrowUp', 'ArrowUp', 38)),
    ('globe', 'VELMORA_SEED=7', 'Enter', press('Enter', 'Enter', 13, '\r')),
    ('rockfield', 'VELMORA_SEED=7', 'a click on the picture', click('picture')),
    # A loop that never waits still hands the page its turns, so keys come in.
    ('lattice', 'VELMORA_SEED=7&VELMORA_FPS=0', 'the key x, never waiting', press('x', 'KeyX', 88, 'x')),
]


def case_real_input_ends(browser, server, desktop, folder, program, query, what, send):
    """The input ends the running program with exit 0."""
    browser.open(server.url + '%s.html?%s' % (program, query))
    wait_real(browser, lambda: browser.evaluate('window.velmora.frames') >= 2, 'frame after the title')
    check(status(browser) == 'running', 'not running before %s: %r' % (what, status(browser)))
    send(browser)
    wait_real(browser, lambda: status(browser) != 'running', 'end after ' + what)
    check(status(browser) == 'exit 0', 'ended with %r' % status(browser))


def case_run_again(browser, server, desktop, folder, program):
    """After the end the page offers a new run, which starts afresh: same frames, same end."""
    browser.open_in_virtual_time(server.url + '%s.html?VELMORA_SEED=7&VELMORA_FRAMES=3' % program)
    run_virtual_until(browser, lambda: status(browser) != 'running')
    first = png.decode(browser.canvas_png('screen'))
    frames = browser.evaluate('window.velmora.frames')
    check(not browser.evaluate("document.getElementById('ended').hidden"), 'no offer to run again')
    click('again')(browser)
    check(status(browser) == 'running', 'the new run did not start: %r' % status(browser))
    run_virtual_until(browser, lambda: status(browser) != 'running')
    check(status(browser) == 'exit 0', 'the new run ended with %r' % status(browser))
    check(browser.evaluate('window.velmora.frames') == 2 * frames, 'the new run showed other frames')
    same_picture(png.decode(browser.canvas_png('screen')), first, program + ' last frame of the new run')


def case_sharp_picture(browser, server, desktop, folder, program):
    """At 1280 x 960 every screen pixel is a block of whole pixels: 2 x 2 for
    640 x 480; for 640 x 350 two columns wide, and the rows blend only where
    the screen's own rows change."""
    expected = desktop_frames(desktop, program, folder)[5]
    browser.send('Emulation.setDeviceMetricsOverride', width=1280, height=1100, deviceScaleFactor=1, mobile=False)
    browser.open_in_virtual_time(server.url + '%s.html?VELMORA_SEED=7&VELMORA_FRAMES=%d' % (program, FRAMES))
    bar = browser.evaluate("Math.ceil(document.getElementById('controls').getBoundingClientRect().height)")
    browser.send('Emulation.setDeviceMetricsOverride', width=1280, height=960 + bar, deviceScaleFactor=1,
                 mobile=False)
    run_virtual_until(browser, lambda: status(browser) != 'running')
    browser.screenshot()  # paused virtual time paints only when a frame is asked for
    width, height, shown = png.decode(browser.canvas_png('picture'))
    check((width, height) == (1280, 960), 'the picture is %dx%d, not 1280x960' % (width, height))
    source_width, source_height, source = expected
    checked = 0
    for y in range(height):
        row = min(source_height - 1, int((y + 0.5) * source_height / height))
        for x in range(width):
            column = source[row][x // 2] if source_height * 2 == height else None
            if column is None:
                near = {source[r][x // 2] for r in range(max(0, row - 1), min(source_height, row + 2))}
                if len(near) != 1:
                    continue
                column = near.pop()
            checked += 1
            check(shown[y][x] == column, '(%d, %d) is %s, not %s as screen pixel (%d, %d)'
                  % (x, y, shown[y][x], column, x // 2, row))
    check(checked > width * height // 2, 'too few pixels could be checked')


def case_save_picture(browser, server, desktop, folder, program):
    """The button downloads the picture as shown, as a PNG named after the program."""
    downloads = os.path.join(folder, 'downloads-' + program)
    os.makedirs(downloads, exist_ok=True)
    browser.send('Page.setDownloadBehavior', behavior='allow', downloadPath=downloads)
    browser.open_in_virtual_time(server.url + '%s.html?VELMORA_SEED=7&VELMORA_FRAMES=%d' % (program, FRAMES))
    run_virtual_until(browser, lambda: status(browser) != 'running')
    browser.screenshot()
    shown = png.decode(browser.canvas_png('picture'))
    check(len({pixel for row in shown[2] for pixel in row}) > 1, 'the picture is one colour')
    click('save')(browser)
    saved = os.path.join(downloads, program + '.png')
    deadline = time.monotonic() + REAL_LIMIT_S
    while not os.path.exists(saved):
        check(time.monotonic() < deadline, 'nothing was saved')
        browser.advance(100)
        time.sleep(0.05)
    # The download is renamed into place once complete; its end chunk, not a
    # pause, shows that it is whole.
    while not png_complete(saved):
        check(time.monotonic() < deadline, 'the saved picture never ended with its IEND chunk')
        time.sleep(0.05)
    same_picture(png.read(saved), shown, 'the saved picture')


FULL_SCREEN_KEYS = [
    ('rockfield', 'F', press('f', 'KeyF', 70, 'f')),
    ('globe', 'Alt+Enter', lambda browser: [browser.send(
        'Input.dispatchKeyEvent', type=kind, key='Enter', code='Enter', windowsVirtualKeyCode=13, modifiers=1)
        for kind in ('keyDown', 'keyUp')]),
]


def case_full_screen(browser, server, desktop, folder, program, what, send):
    """The key shows the picture full screen and back, and the program goes on."""
    browser.open(server.url + program + '.html?VELMORA_SEED=7')
    wait_real(browser, lambda: browser.evaluate('window.velmora.frames') >= 1, 'first frame')
    send(browser)
    wait_real(browser, lambda: browser.evaluate(
        "document.fullscreenElement !== null && document.fullscreenElement.id === 'stage'"), 'full screen')
    send(browser)
    wait_real(browser, lambda: browser.evaluate('document.fullscreenElement === null'), 'end of full screen')
    check(status(browser) == 'running', 'the key reached the program: %r' % status(browser))


# One table of settings run on the desktop and in a page: the same status
# and the same lines in both. Values are bytes as UTF-8 text; the page gets
# them percent-encoded in its address.
SETTINGS_IN_BOTH = [
    ({'VELMORA_FPS': 'fast'}, 2),
    ({'VELMORA_FRAMES': '-3'}, 2),
    ({'VELMORA_SEED': '7x'}, 2),
    ({'VELMORA_ADAPTER': 'vga2'}, 2),
    ({'VELMORA_ASPECT': 'yes'}, 2),
    ({'VELMORA_FRAMES': '\u0135'}, 2),                      # its low byte is '5'
    ({'VELMORA_ADAPTER': '\u016e\u016f\u016e\u0165'}, 2),   # low bytes 'none'
    ({'VELMORA_FPS': '6\n0\x1b[2J'}, 2),
    ({'VELMORA_FPS': '2147483648'}, 2),
    ({'VELMORA_FRAMES': '9223372036854775807', 'VELMORA_ADAPTER': 'none'}, 1),
    ({'VELMORA_SPEED': '3', 'VELMORA_ADAPTER': 'none'}, 1),
]


def query_of(settings):
    return '&'.join('%s=%s' % (urllib.parse.quote(name, safe=''), urllib.parse.quote(value, safe=''))
                    for name, value in settings.items())


def page_answer(browser, server, program, query):
    browser.open_in_virtual_time(server.url + '%s.html?%s' % (program, query))
    run_virtual_until(browser, lambda: status(browser) not in ('loading', 'running'))
    return browser.evaluate("document.getElementById('message').textContent"), status(browser)


def case_settings_as_on_the_desktop(browser, server, desktop, folder, program):
    """Each row: the desktop's status and lines on the page."""
    for settings, expected in SETTINGS_IN_BOTH:
        run = desktop_run(desktop, program, settings)
        check(run.returncode == expected, 'the desktop ends %s with %d' % (settings, run.returncode))
        message, shown = page_answer(browser, server, program, query_of(settings))
        check(message == run.stderr.rstrip('\n'), '%r: the page says %r, the desktop %r'
              % (settings, message, run.stderr))
        check(shown == 'exit %d' % expected, '%r: status %r' % (settings, shown))
        if expected == 2:
            check(browser.evaluate("document.getElementById('ended').hidden"),
                  '%r: offers to run the refused settings again' % settings)


def case_page_refuses_what_no_desktop_can_give(browser, server, desktop, folder, program):
    """A NUL in a value, which no environment can hold, is refused."""
    message, shown = page_answer(browser, server, program, 'VELMORA_FRAMES=10%00abc')
    check(message == "velmora: VELMORA_FRAMES: '10\\x00abc' is not accepted; give a whole number of frames "
          "to show, 0 or more", 'message %r' % message)
    check(shown == 'exit 2', 'status %r' % shown)


def case_page_refuses_desktop_settings(browser, server, desktop, folder, program):
    """A setting that only makes sense on the desktop is named and refused."""
    browser.open(server.url + program + '.html?VELMORA_RECORD=run.gif&VELMORA_SEED=7')
    wait_real(browser, lambda: status(browser) not in ('loading', 'running'), 'status')
    message = browser.evaluate("document.getElementById('message').textContent")
    check(message == 'velmora: VELMORA_RECORD is not read in a page, only on the desktop; a page reads '
          'VELMORA_ADAPTER, VELMORA_FPS, VELMORA_FRAMES, VELMORA_SEED or VELMORA_ASPECT', 'message %r' % message)
    check(status(browser) == 'exit 2', 'status %r' % status(browser))


def case_index(browser, server, desktop, folder):
    """Links to the four pages, each with its recorded picture on screen."""
    # Tall enough that all four pictures are on the screenshot.
    browser.send('Emulation.setDeviceMetricsOverride', width=1280, height=1100, deviceScaleFactor=1, mobile=False)
    browser.open(server.url + 'index.html')
    wait_real(browser, lambda: browser.evaluate(
        "Array.prototype.every.call(document.images, function (i) { return i.complete; })"), 'pictures')
    links = browser.evaluate("Array.prototype.map.call(document.querySelectorAll('a.program'),"
                             " function (a) { return a.getAttribute('href'); })")
    check(links == [p + '.html' for p in PROGRAMS], 'links %r' % links)
    boxes = browser.evaluate("Array.prototype.map.call(document.querySelectorAll('a.program img'),"
                             " function (i) { var r = i.getBoundingClientRect();"
                             " return [i.naturalWidth, r.left, r.top, r.width, r.height]; })")
    blob = browser.screenshot()
    if os.environ.get('VELMORA_WEB_SCREENSHOT'):
        with open(os.environ['VELMORA_WEB_SCREENSHOT'], 'wb') as file:
            file.write(blob)
    width, height, shot = png.decode(blob)
    for name, (natural, left, top, box_width, box_height) in zip(PROGRAMS, boxes):
        check(natural > 0, name + ': the picture did not load')
        _, _, picture = png.read(os.path.join(server.folder, name + '.png'))
        counts = {}
        for row in picture:
            for pixel in row:
                if pixel != (0, 0, 0):
                    counts[pixel] = counts.get(pixel, 0) + 1
        commonest = max(counts, key=counts.get)
        region = set()
        for y in range(int(top) + 1, min(height, int(top + box_height) - 1)):
            for x in range(int(left) + 1, min(width, int(left + box_width) - 1)):
                region.add(shot[y][x])
        check(commonest in region, '%s: its colour %s is not on the screenshot' % (name, commonest))
        check(region <= set(counts) | {(0, 0, 0)}, '%s: colours the picture does not have: %s'
              % (name, sorted(region - set(counts) - {(0, 0, 0)})[:4]))


CASES = [(case_run_in_virtual_time, VIRTUAL_RUNS), (case_real_input_ends, REAL_INPUT),
         (case_run_again, ['rockfield']), (case_sharp_picture, ['lattice', 'tumble']),
         (case_save_picture, ['globe']), (case_full_screen, FULL_SCREEN_KEYS),
         (case_settings_as_on_the_desktop, ['globe']), (case_page_refuses_what_no_desktop_can_give, ['tumble']),
         (case_page_refuses_desktop_settings, ['lattice']),
         (case_index, [()])]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site, desktop = sys.argv[1], sys.argv[2]
    server = devtools.Server(site)
    server.folder = site
    browser = devtools.Browser()
    passed = failed = 0
    try:
        with tempfile.TemporaryDirectory(prefix='velmora-web-') as folder:
            for case, rows in CASES:
                for row in rows:
                    row = row if isinstance(row, tuple) else (row,)
                    name = ' '.join([case.__name__[5:]] + [r for r in row if isinstance(r, str) and '=' not in r])
                    try:
                        with browser.tab() as tab:
                            case(tab, server, desktop, folder, *row)
                        print('ok      ' + name, flush=True)
                        passed += 1
                    except Failure as failure:
                        print('FAILED  %s: %s' % (name, failure), flush=True)
                        failed += 1
                    except Exception:
                        print('FAILED  %s:\n%s' % (name, traceback.format_exc()), flush=True)
                        failed += 1
    finally:
        browser.close()
        server.close()
    print('browser tests: %d passed, %d failed' % (passed, failed))
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
