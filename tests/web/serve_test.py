#!/usr/bin/python3
"""web/serve.py: a bad VELMORA_WEB_PORT is one line and status 2, never a
traceback; unset, the site is served on the first free port from 8000, the
same one run after run.

Usage: serve_test.py SERVE_PY"""
import os
import re
import socket
import subprocess
import sys
import tempfile

ACCEPTED = 'a port from 1 to 65535 (unset: the first free one from 8000)'
LIMIT_S = 60
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def environment(port):
    env = {k: v for k, v in os.environ.items() if not k.startswith('VELMORA_')}
    env = {os.fsencode(k): os.fsencode(v) for k, v in env.items()}
    if port is not None:
        env[b'VELMORA_WEB_PORT'] = port
    return env


def served_port(serve, folder):
    """Starts the server unasked for a port, reads the port it names, ends it."""
    server = subprocess.Popen([sys.executable, serve, folder], env=environment(None),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        line = server.stdout.readline().decode()
    finally:
        server.terminate()
        server.communicate(timeout=LIMIT_S)
    found = re.fullmatch(r'velmora: serving build/web/site at http://127\.0\.0\.1:(\d+)/ \(Ctrl\+C ends\)\n', line)
    check(found is not None, 'the server said %r' % line)
    return int(found.group(1)) if found else 0


def main():
    serve = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix='velmora-serve-') as folder:
        for value, shown in [('\u00b2'.encode(), '\u00b2'), (b'\xd9\xa3', '\u0663'), (b'0', '0'),
                             (b'65536', '65536'), (b'', ''), (b' 80', ' 80'), (b'8\n0', '8\\n0'),
                             (b'80\x1b[2J', '80\\x1b[2J'), (b'99999999999999999999', '99999999999999999999')]:
            run = subprocess.run([sys.executable, serve, folder], env=environment(value),
                                 capture_output=True, timeout=LIMIT_S)
            expected = "velmora: VELMORA_WEB_PORT: '%s' is not accepted; give %s\n" % (shown, ACCEPTED)
            check(run.returncode == 2, '%r: status %d' % (value, run.returncode))
            check(run.stderr.decode() == expected, '%r: said %r' % (value, run.stderr.decode()))
            check(run.stdout == b'', '%r: printed %r' % (value, run.stdout))

        first = served_port(serve, folder)
        check(8000 <= first < 8100, 'served on %d, not from 8000' % first)
        check(served_port(serve, folder) == first, 'a second run moved off port %d' % first)
        # With that port taken, the next free one.
        holder = socket.socket()
        try:
            holder.bind(('127.0.0.1', first))
            holder.listen()
            later = served_port(serve, folder)
            check(first < later < 8100, 'with %d taken, served on %d' % (first, later))
        finally:
            holder.close()
    for failure in failures:
        print('FAILED  ' + failure)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
