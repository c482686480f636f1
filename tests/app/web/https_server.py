# A small HTTPS server for the web-service tests: answers fixed pages on
# 127.0.0.1 with the certificate the test made, and notes each path asked for.
import http.server
import os
import ssl
import sys
import time

folder, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]
INSTALLER = b"installer-bytes\n" * 4096
OFFERS = {"/offer/update": "setup.deb", "/offer-short/update": "short.deb", "/offer-slow/update": "slow.deb",
          "/offer-stall/update": "stall.deb"}


def held_until(name, ready=lambda text: True):
    # Waits, however slowly this machine runs, until the test writes the file name in the
    # folder (with text that ready accepts), or a minute passes.
    path = os.path.join(folder, name)
    deadline = time.time() + 60
    while time.time() < deadline:
        try:
            with open(path) as note:
                if ready(note.read()):
                    return
        except (FileNotFoundError, ValueError):
            pass
        time.sleep(0.02)


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="application/json", length=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(os.path.join(folder, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        port = self.server.server_address[1]
        path = self.path.split("?")[0]
        if path == "/none/update":
            self.answer(200, b'{"CadenziaUpdateResponse": {"version": "1.0", "downloadUrl": "", "major": 9}}')
        elif path in OFFERS:
            name = OFFERS[path]
            body = ('{"CadenziaUpdateResponse": {"version": 1.0, "downloadUrl": "https://127.0.0.1:%d/files/%s",'
                    ' "filename": "%s", "releaseNotes": "Faster forms", "major": 2, "minor": 1, "revision": 3}}'
                    % (port, name, name))
            self.answer(200, body.encode())
        elif path == "/flood/update":
            # No length, and bytes without end until the client hangs up (or a minute passes).
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.end_headers()
            block = b" " * 65536
            deadline = time.time() + 60
            try:
                while time.time() < deadline:
                    self.wfile.write(block)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                pass
            self.close_connection = True
            with open(os.path.join(folder, "flood.done"), "w") as done:
                done.write("%d\n" % int(time.time() - deadline + 60))
        elif path == "/badjson/update":
            self.answer(200, b'{"CadenziaUpdateResponse": {"downloadUrl": ')
        elif path == "/error/update":
            self.answer(500, b"server trouble", "text/plain")
        elif path == "/hang/update":
            # No answer until the test lets it go.
            held_until("release")
            self.answer(200, b"{}")
        elif path == "/files/setup.deb":
            self.answer(200, INSTALLER, "application/octet-stream")
        elif path == "/files/short.deb":
            # Announces more than it sends, then hangs up.
            self.answer(200, INSTALLER[:1000], "application/octet-stream", length=len(INSTALLER))
            self.close_connection = True
        elif path == "/files/slow.deb":
            # The whole installer in four pieces: each one once the test has seen the one before
            # on the progress window (it writes how many steps it saw).
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(INSTALLER)))
            self.end_headers()
            piece = len(INSTALLER) // 4
            for number in range(4):
                if number > 0:
                    held_until("seen", lambda text, number=number: int(text) >= number)
                self.wfile.write(INSTALLER[number * piece:(number + 1) * piece])
                self.wfile.flush()
        elif path == "/files/stall.deb":
            # A first piece, then nothing for a long while.
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(INSTALLER)))
            self.end_headers()
            self.wfile.write(INSTALLER[:8192])
            self.wfile.flush()
            held_until("release")
        elif path == "/notes/version":
            self.answer(200, b'{"release_notes": "Faster forms"}')
        elif path == "/notify":
            self.answer(200, b"mail sent", "text/plain")
        else:
            self.answer(404, b"no such page", "text/plain")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "https.port.tmp"), "w") as out:
    out.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "https.port.tmp"), os.path.join(folder, "https.port"))
server.serve_forever()
