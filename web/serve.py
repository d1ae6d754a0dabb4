#!/usr/bin/python3
"""Serves the built site on 127.0.0.1 only: on VELMORA_WEB_PORT, or on the
first free port from 8000 when it is unset, so a bookmark keeps working.
Prints the address; Ctrl+C ends it. A bad VELMORA_WEB_PORT ends it with one
line and status 2."""
import errno
import functools
import http.server
import os
import re
import sys

FIRST_PORT = 8000
PORTS_TRIED = 100
ACCEPTED = 'a port from 1 to 65535 (unset: the first free one from 8000)'


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript'})


def printable(data):
    """The bytes as a one-line message may show them: control bytes escaped,
    as the programs show a value."""
    shown = bytearray()
    for byte in data:
        if byte == 0x5c:
            shown += b'\\\\'
        elif byte in (0x0a, 0x0d, 0x09):
            shown += {0x0a: b'\\n', 0x0d: b'\\r', 0x09: b'\\t'}[byte]
        elif byte < 0x20 or byte == 0x7f:
            shown += b'\\x%02x' % byte
        else:
            shown.append(byte)
    return bytes(shown)


def refuse(line, status):
    sys.stderr.buffer.write(b'velmora: ' + line + b'\n')
    sys.stderr.flush()
    sys.exit(status)


def chosen_port():
    """The port asked for, or None; a value that is no port ends the run."""
    given = os.environb.get(b'VELMORA_WEB_PORT')
    if given is None:
        return None
    # ASCII digits only: '²' and '٣' are digits to Python, not to a port.
    if not re.fullmatch(rb'[0-9]{1,5}', given) or not 1 <= int(given) <= 65535:
        refuse(b"VELMORA_WEB_PORT: '" + printable(given) + b"' is not accepted; give " + ACCEPTED.encode(), 2)
    return int(given)


def serve_on(port, handler):
    return http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)


def main():
    folder = sys.argv[1]
    handler = functools.partial(Handler, directory=folder)
    port = chosen_port()
    server = None
    if port is not None:
        try:
            server = serve_on(port, handler)
        except OSError as error:
            refuse(('cannot serve on 127.0.0.1 port %d: %s' % (port, error.strerror)).encode(), 1)
    else:
        for candidate in range(FIRST_PORT, FIRST_PORT + PORTS_TRIED):
            try:
                server = serve_on(candidate, handler)
                break
            except OSError as error:
                if error.errno != errno.EADDRINUSE:
                    refuse(('cannot serve on 127.0.0.1 port %d: %s' % (candidate, error.strerror)).encode(), 1)
        if server is None:
            refuse(('ports %d to %d of 127.0.0.1 are all taken; set VELMORA_WEB_PORT to a free one'
                    % (FIRST_PORT, FIRST_PORT + PORTS_TRIED - 1)).encode(), 1)
    print('velmora: serving build/web/site at http://127.0.0.1:%d/ (Ctrl+C ends)'
          % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == '__main__':
    main()
