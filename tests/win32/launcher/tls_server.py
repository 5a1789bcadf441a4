#!/usr/bin/env python3
"""Serves the files of a folder over https on 127.0.0.1, for the tests of the
update check, with three certificates from make_trust_material.sh, each on a
port the system chooses:

    trusted     localhost, from the test root
    wrong-name  another name, from the test root
    untrusted   localhost, self-signed

    tls_server.py FOLDER MATERIAL PORTS_FILE

Writes "trusted wrong-name untrusted" ports to PORTS_FILE once all three
listen, and serves until it is stopped. Each answer carries a Content-Length.
A request whose query is redirect=ADDRESS (e.g.
/update.ini?redirect=http://127.0.0.1:8080/update.ini) is answered with
"302 Found" to that address instead.
"""

import functools
import http.server
import os
import ssl
import sys
import threading
import urllib.parse


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        if "redirect" not in query:
            return super().do_GET()
        self.send_response(302)
        self.send_header("Location", query["redirect"][0])
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, format, *args):
        pass


def serve(folder, certificate, key):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    folder, material, ports_file = sys.argv[1:4]
    ports = [serve(folder, os.path.join(material, name + ".pem"),
                   os.path.join(material, name + ".key"))
             for name in ("localhost", "wrong-name", "untrusted")]
    with open(ports_file + ".tmp", "w") as f:
        f.write(" ".join(map(str, ports)))
    os.rename(ports_file + ".tmp", ports_file)
    threading.Event().wait()


if __name__ == "__main__":
    main()
