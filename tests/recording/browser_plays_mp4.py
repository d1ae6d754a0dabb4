#!/usr/bin/python3
"""Headless Chromium plays the programs' MP4s in a <video> element: the
page reads the duration the file was recorded with and the picture's size,
shown at 4:3 for the 640 x 350 mode too, and the video plays on.

Usage: browser_plays_mp4.py BUILD_DIR   (status 77: no Chromium here)"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'web'))

FRAMES = 60
LIMIT_S = 120  # a guard against a hang; every wait ends on an event


def record(build, program, path):
    env = {k: v for k, v in os.environ.items() if not k.startswith('VELMORA_')}
    env.update(VELMORA_VIDEO='headless', VELMORA_FPS='60', VELMORA_SEED='3', VELMORA_FRAMES=str(FRAMES),
               VELMORA_RECORD=path)
    subprocess.run([os.path.join(build, program, program)], env=env, check=True,
                   stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)


def probed_duration(path):
    out = subprocess.run(['ffprobe', '-v', 'error', '-show_entries', 'format=duration', '-of', 'json', path],
                         check=True, capture_output=True, text=True).stdout
    return float(json.loads(out)['format']['duration'])


def main():
    build = sys.argv[1]
    if shutil.which('chromium') is None:
        print('skipped: chromium is not installed (apt-get install chromium python3-websocket)')
        return 77
    try:
        import devtools
    except ImportError:
        print('skipped: python3-websocket is not installed')
        return 77
    folder = tempfile.mkdtemp(prefix='velmora-mp4-page-')
    failures = []
    try:
        cases = [('rockfield', 1280), ('tumble', 1280)]  # the stream's width
        for program, _ in cases:
            record(build, program, os.path.join(folder, program + '.mp4'))
        with open(os.path.join(folder, 'index.html'), 'w') as page:
            page.write('<!doctype html><body></body>')
        server = devtools.Server(folder)
        browser = devtools.Browser()
        try:
            for program, width in cases:
                with browser.tab() as tab:
                    tab.open(server.url + 'index.html')
                    tab.evaluate("""(() => {
                        const v = document.createElement('video');
                        v.id = 'v'; v.muted = true; v.src = '%s.mp4';
                        window.seen = {};
                        v.addEventListener('loadedmetadata', () => {
                          window.seen.metadata = {duration: v.duration, width: v.videoWidth,
                                                  height: v.videoHeight};
                          v.play().catch(e => { window.seen.refused = String(e); });
                        });
                        v.addEventListener('timeupdate', () => {
                          if (v.currentTime > 0.1) window.seen.played = v.currentTime; });
                        v.addEventListener('error', () => { window.seen.error = v.error.code; });
                        document.body.appendChild(v);
                      })()""" % program)
                    deadline = time.monotonic() + LIMIT_S
                    seen = {}
                    while time.monotonic() < deadline:
                        seen = tab.evaluate('window.seen')
                        if 'error' in seen or 'refused' in seen or ('metadata' in seen and 'played' in seen):
                            break
                        time.sleep(0.05)
                    expected = probed_duration(os.path.join(folder, program + '.mp4'))
                    metadata = seen.get('metadata')
                    if not metadata:
                        failures.append('%s: no metadata (%s)' % (program, seen))
                        continue
                    if abs(metadata['duration'] - expected) > 0.02:
                        failures.append('%s: duration %.3f, the file says %.3f' %
                                        (program, metadata['duration'], expected))
                    if metadata['width'] != width:
                        failures.append('%s: videoWidth %d, expected %d' % (program, metadata['width'], width))
                    # Shown at 4:3, whatever the rows of the mode.
                    if abs(metadata['width'] / metadata['height'] - 4 / 3) > 0.01:
                        failures.append('%s: videoWidth %d for height %d is not 4:3' %
                                        (program, metadata['width'], metadata['height']))
                    if 'played' not in seen:
                        failures.append('%s: did not play (%s)' % (program, seen))
                    print('%s: duration %.3f s (file %.3f s), videoWidth %d, videoHeight %d, played to %.2f s' %
                          (program, metadata['duration'], expected, metadata['width'], metadata['height'],
                           seen.get('played', 0)))
        finally:
            browser.close()
            server.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print('FAILED: ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
