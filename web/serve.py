#!/usr/bin/python3
"""Serves the built site on 127.0.0.1 only: VELMORA_WEB_PORT, or a free port
when it is unset. Prints the address; Ctrl+C ends it."""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript'})


def main():
    folder = sys.argv[1]
    text = os.environ.get('VELMORA_WEB_PORT', '0')
    if not text.isdigit() or int(text) > 65535:
        sys.exit("velmora: VELMORA_WEB_PORT: '%s' is not accepted; give a port from 1 to 65535 "
                 "(0 or unset: a free one)" % text)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', int(text)),
                                                 functools.partial(Handler, directory=folder))
    except OSError as error:
        sys.exit('velmora: cannot serve on 127.0.0.1 port %s: %s' % (text, error.strerror))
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
