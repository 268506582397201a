"""A stand-in for the weather service on 127.0.0.1, for the fetch tests.

It serves the recorded answers of tests/fixtures/fetch/ in the service's raw
format (GET <scenario>/metar?ids=A,B&format=raw and .../taf?...), each
scenario being the first part of the path, and counts the requests of each:

  ok              the reports of the stations asked (empty body for none)
  empty           200 and an empty body
  404, 500        that status
  429             that status with "Retry-After: 120"
  503             that status with a Retry-After of an HTTP date 10 minutes ahead
  hang            nothing for HANG_SECONDS, then the connection closed
  big             200 and a body of 300 KiB
  html            200 and an HTML error page
  redirect-http   302 to the "ok" scenario on plain http://

Run alone (python3 fetch_server.py [--tls CERT KEY]) it prints its port and
serves until stopped.  It listens on 127.0.0.1 only.
"""

import email.utils
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "fetch")
HANG_SECONDS = 13
# Sleeps of the "hang" scenario end at this event (so the server can stop).
stop_hanging = threading.Event()


def recorded_reports(kind):
    """The recorded answer of a kind as (station, lines) in file order: a
    report starts at column 0, its continuation lines are indented."""
    with open(os.path.join(FIXTURES, kind + ".txt"), encoding="ascii") as f:
        lines = f.read().splitlines()
    reports = []
    for line in lines:
        if line[:1].isspace() and reports:
            reports[-1][1].append(line)
        elif line.strip():
            words = [w for w in line.split() if w not in ("TAF", "AMD", "COR", "METAR", "SPECI")]
            reports.append((words[0], [line]))
    return reports


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body=b"", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        scenario = parts[0]
        kind = parts[-1]
        query = urllib.parse.parse_qs(url.query)
        server = self.server
        with server.lock:
            server.counts[scenario] = server.counts.get(scenario, 0) + 1
            server.requests.append((self.path, self.headers.get("User-Agent", "")))
        if scenario == "ok" and kind in ("metar", "taf"):
            ids = query.get("ids", [""])[0].split(",")
            lines = [l for station, ls in recorded_reports(kind) if station in ids for l in ls]
            self.send(200, "".join(l + "\n" for l in lines).encode("ascii"))
        elif scenario == "empty":
            self.send(200)
        elif scenario in ("404", "500"):
            self.send(int(scenario), b"error\n")
        elif scenario == "429":
            self.send(429, b"slow down\n", [("Retry-After", "120")])
        elif scenario == "503":
            later = email.utils.formatdate(time.time() + 600, usegmt=True)
            self.send(503, b"maintenance\n", [("Retry-After", later)])
        elif scenario == "hang":
            stop_hanging.wait(HANG_SECONDS)
            self.close_connection = True
        elif scenario == "big":
            self.send(200, (b"EGLL 221850Z AUTO 15006KT 9999 BKN027 15/13 Q1011\n" * 6200)[: 300 * 1024])
        elif scenario == "html":
            with open(os.path.join(FIXTURES, "error.html"), "rb") as f:
                self.send(200, f.read(), [("Content-Type", "text/html")])
        elif scenario == "redirect-http":
            target = "http://127.0.0.1:%d/ok/%s?%s" % (server.server_address[1], kind, url.query)
            self.send(302, b"", [("Location", target)])
        else:
            self.send(404, b"no such scenario\n")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, tls=None):
        super().__init__(("127.0.0.1", 0), Handler)
        self.lock = threading.Lock()
        self.counts = {}
        self.requests = []
        if tls:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*tls)
            self.socket = context.wrap_socket(self.socket, server_side=True)
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)

    def handle_error(self, request, client_address):
        pass  # a client that gives up (time limit, certificate refused) is expected

    def start(self):
        self.thread.start()
        return self

    def stop(self):
        stop_hanging.set()
        self.shutdown()
        self.server_close()

    def count(self, scenario):
        with self.lock:
            return self.counts.get(scenario, 0)

    def base(self, scenario):
        scheme = "https" if isinstance(self.socket, ssl.SSLSocket) else "http"
        return "%s://127.0.0.1:%d/%s" % (scheme, self.server_address[1], scenario)


if __name__ == "__main__":
    tls = (sys.argv[2], sys.argv[3]) if len(sys.argv) == 4 and sys.argv[1] == "--tls" else None
    server = Server(tls)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
