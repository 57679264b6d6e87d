#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 only: serve-web.py SITE_DIR [PORT] [LOG] (0: any free
port). Prints the address on its first line once it listens; with LOG, appends each request's
path to that file (the tests see what a browser fetched)."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
                      '.json': 'application/json'}

    def end_headers(self):
        # Each build's files carry their hash; the service worker does the caching.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, fmt, *args):
        pass

    def log_request(self, code='-', size='-'):
        if self.server.log:
            with open(self.server.log, 'a') as f:
                f.write(self.path + '\n')


def main():
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=site))
    server.log = sys.argv[3] if len(sys.argv) > 3 else None
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
