#!/usr/bin/env python3
"""Serves the web build (build/web) on this machine only, for playing it in a browser and for the browser tests.

    tools/serve_web.py [--port PORT] [--host ADDR] [--dir DIR] [--gzip] [--quiet]

PORT defaults to 8080; 0 takes a free port. ADDR defaults to 127.0.0.1 (this machine only); give this machine's
address on the local network to open the game from a phone on the same network. The first line printed is the
address, once the server listens. --gzip sends every file but the images gzip-compressed (at -9) to a browser that
accepts it, as a static host compressing its files does.
"""

import argparse
import functools
import gzip
import http.server
import io
import os
import sys
import threading

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".json": "application/json",
    }
    quiet = False
    compress = False
    # Compressed files by path, with the size and time of the file they were made from.
    _compressed = {}
    _compressed_lock = threading.Lock()

    def _compressed_body(self, path, stat):
        key = (stat.st_size, stat.st_mtime_ns)
        with self._compressed_lock:
            hit = self._compressed.get(path)
        if hit and hit[0] == key:
            return hit[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=9, mtime=0)
        with self._compressed_lock:
            self._compressed[path] = (key, body)
        return body

    def send_head(self):
        if not self.compress or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().send_head()
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/") or not os.path.isfile(index):
                return super().send_head()
            path = index
        if not os.path.isfile(path) or path.endswith(".png"):
            return super().send_head()
        stat = os.stat(path)
        body = self._compressed_body(path, stat)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        # Always ask the server again: a rebuilt game is seen at the next load. Offline play is the service
        # worker's cache, not the browser's.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that drops a connection mid-file (a reload, a closed tab) is no fault of the server's.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serve the web build on 127.0.0.1 (or --host).")
    parser.add_argument("--port", type=int, default=8080, help="port to listen on (0: any free port)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1: this machine only)")
    parser.add_argument("--dir", default=os.path.join(REPO, "build", "web"), help="folder to serve")
    parser.add_argument("--gzip", action="store_true", help="send files gzip-compressed to browsers that accept it")
    parser.add_argument("--quiet", action="store_true", help="do not log each request")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        print("serve_web: %s has no index.html; build it with tools/web.sh" % args.dir, file=sys.stderr)
        return 1
    Handler.quiet = args.quiet
    Handler.compress = args.gzip
    handler = functools.partial(Handler, directory=args.dir)
    try:
        server = Server((args.host, args.port), handler)
    except OSError as error:
        print("serve_web: cannot listen on %s:%d: %s" % (args.host, args.port, error.strerror), file=sys.stderr)
        return 1
    host = "[%s]" % args.host if ":" in args.host else args.host
    print("http://%s:%d/" % (host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
