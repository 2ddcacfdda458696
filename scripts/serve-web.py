"""Serves the built page (build/web/page) the way a phone should get it: the pre-compressed
copy the browser accepts (brotli, else gzip, else the file itself), the right types (wasm as
application/wasm, the manifest as application/manifest+json), and cache headers that suit
the service worker: files with a content hash in their names are kept for a year without
asking again; the shell, the manifest and the service worker are asked again every time
(ETag, so an unchanged one costs a 304 and no body). Standard library only.
Started by scripts/serve-web.sh, which says how to use it."""

import argparse
import email.utils
import hashlib
import http.server
import os
import re
import socket
import ssl
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings a client accepts (q=0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        name = fields[0].strip().lower()
        q = 1.0
        for f in fields[1:]:
            k, _, v = f.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            codings.add(name)
    return codings


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "shopfloor-serve"
    protocol_version = "HTTP/1.1"
    root = "."
    quiet = False

    def handle(self):
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the browser went away mid-answer (a reload, a closed tab)

    def do_GET(self):
        self.respond(body=True)

    def do_HEAD(self):
        self.respond(body=False)

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    # One line a request: what was sent, its coding, the bytes on the wire (headers and body)
    # and those of the body alone, which bench/web/page-bench.mjs adds up.
    def log_request(self, code="-", size="-"):
        pass

    def end_headers(self):
        self.header_bytes = sum(len(b) for b in getattr(self, "_headers_buffer", [])) + 2
        super().end_headers()

    def sent(self, status, coding, body_bytes):
        self.log_message('"%s" %s %s %d %d', self.requestline, status, coding or "-",
                         self.header_bytes + body_bytes, body_bytes)

    def respond(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        name = os.path.normpath(path).lstrip("/")
        full = os.path.join(self.root, name)
        # Nothing outside the page's folder, and never the compressed copies by their names.
        if (name.startswith("..") or not os.path.isfile(full) or name.endswith((".gz", ".br"))):
            return self.simple(404, "not found\n", body)

        ext = os.path.splitext(name)[1]
        headers = {"Content-Type": TYPES.get(ext, "application/octet-stream")}
        served, coding = full, None
        wanted = accepted(self.headers.get("Accept-Encoding"))
        for c, suffix in ENCODINGS:
            if os.path.isfile(full + suffix):
                headers["Vary"] = "Accept-Encoding"
                if c in wanted and coding is None:
                    served, coding = full + suffix, c
        if coding:
            headers["Content-Encoding"] = coding
        if HASHED.search(name):
            headers["Cache-Control"] = "public, max-age=31536000, immutable"
        else:
            headers["Cache-Control"] = "no-cache"

        stat = os.stat(served)
        tag = hashlib.sha1(f"{served}:{stat.st_size}:{stat.st_mtime_ns}".encode()).hexdigest()[:16]
        headers["ETag"] = f'"{tag}"'
        headers["Last-Modified"] = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if self.matches(self.headers.get("If-None-Match"), tag):
            self.send_response(304)
            for k in ("ETag", "Cache-Control", "Vary"):
                if k in headers:
                    self.send_header(k, headers[k])
            self.end_headers()
            return self.sent(304, coding, 0)
        headers["Content-Length"] = str(stat.st_size)
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.end_headers()
        if body:
            with open(served, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)
        self.sent(200, coding, stat.st_size if body else 0)

    @staticmethod
    def matches(header, tag):
        if not header:
            return False
        return header.strip() == "*" or any(
            t.strip().removeprefix("W/") == f'"{tag}"' for t in header.split(","))

    def simple(self, status, text, body):
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.sent(status, None, len(data) if body else 0)


def lan_address():
    """This machine's address on its network, or None (a UDP connect sends nothing)."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # a documentation address: only picks the route
            address = s.getsockname()[0]
        return None if address.startswith("127.") else address
    except OSError:
        return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(prog="serve-web.sh", description="Serves the built page.")
    parser.add_argument("--dir", default=os.path.join(here, "..", "build", "web", "page"),
                        help="the page's folder (default: build/web/page)")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="0.0.0.0",
                        help="address to listen on (default: all, so a phone on the network reaches it)")
    parser.add_argument("--cert", help="a certificate (PEM) to serve https with; --key its key")
    parser.add_argument("--key")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()

    root = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        print(f"serve-web: no page in {root}; build it first (scripts/build-web.sh)", file=sys.stderr)
        return 1
    Handler.root = root
    Handler.quiet = args.quiet
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    host = "127.0.0.1" if args.bind in ("0.0.0.0", "") else args.bind
    print(f"serve-web: {root} on {scheme}://{host}:{args.port}/", flush=True)
    if args.bind in ("0.0.0.0", ""):
        address = lan_address()
        if address:
            print(f"serve-web: a phone on this network: {scheme}://{address}:{args.port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
