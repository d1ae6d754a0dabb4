"""A private headless Chromium driven through the DevTools protocol: its own
profile folder, a debugging port it picks itself on 127.0.0.1, and a static
server for a folder on a free loopback port."""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript'})

    def log_message(self, *args):
        pass


class Server:
    """Serves folder on 127.0.0.1 on a port the system picks."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One Chromium; each tab() is a fresh page with its own clock."""

    def __init__(self, width=800, height=700):
        self.profile = tempfile.mkdtemp(prefix='velmora-chromium-')
        command = ['chromium', '--headless', '--disable-gpu', '--no-first-run',
                   '--remote-debugging-port=0', '--user-data-dir=' + self.profile,
                   '--window-size=%d,%d' % (width, height), '--hide-scrollbars', 'about:blank']
        if os.geteuid() == 0:
            command.insert(1, '--no-sandbox')  # the sandbox refuses to run as root
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.port = self._port()

    def _port(self):
        active = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.monotonic() + 60  # a guard against a browser that never starts
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError('chromium ended at start with status %d' % self.process.returncode)
            try:
                with open(active) as file:
                    return int(file.readline())
            except (OSError, ValueError):
                time.sleep(0.05)
        raise RuntimeError('chromium did not open its debugging port')

    def tab(self):
        request = urllib.request.Request('http://127.0.0.1:%d/json/new?about:blank' % self.port, method='PUT')
        with urllib.request.urlopen(request, timeout=60) as reply:
            target = json.load(reply)
        return Tab(self, target)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    def __init__(self, browser, target):
        self.browser = browser
        self.target = target
        self.socket = websocket.create_connection(target['webSocketDebuggerUrl'], timeout=120,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.send('Page.enable')
        self.send('Runtime.enable')

    def __enter__(self):
        return self

    def __exit__(self, *details):
        self.close()

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            self.events.append(message)

    def wait_event(self, method):
        for at, event in enumerate(self.events):
            if event.get('method') == method:
                return self.events.pop(at)
        while True:
            message = json.loads(self.socket.recv())
            if message.get('method') == method:
                return message
            self.events.append(message)

    def evaluate(self, expression):
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def open(self, url):
        """Loads url in real time."""
        self.events = []
        self.send('Page.navigate', url=url)
        self.wait_event('Page.loadEventFired')

    def open_in_virtual_time(self, url):
        """Loads url with virtual time paused once loaded; advance() runs it."""
        self.events = []
        self.send('Emulation.setVirtualTimePolicy', policy='pause')
        self.send('Page.navigate', url=url)
        self.advance(500)
        self.wait_event('Page.loadEventFired')

    def advance(self, ms):
        """Runs the page for ms of virtual time (as fast as it computes)."""
        self.send('Emulation.setVirtualTimePolicy', policy='pauseIfNetworkFetchesPending', budget=ms)
        self.wait_event('Emulation.virtualTimeBudgetExpired')

    def canvas_png(self, element_id):
        url = self.evaluate("document.getElementById('%s').toDataURL('image/png')" % element_id)
        return base64.b64decode(url.split(',', 1)[1])

    def screenshot(self):
        return base64.b64decode(self.send('Page.captureScreenshot', format='png')['data'])

    def close(self):
        try:
            self.socket.close()
        finally:
            urllib.request.urlopen('http://127.0.0.1:%d/json/close/%s' % (self.browser.port, self.target['id']),
                                   timeout=60).close()
