#!/usr/bin/env python3
"""A one-reply web server on 127.0.0.1 for the update-check tests.

Usage: reply_server.py STATUS BODY
Every GET is answered with the status and the body. The port is printed on
the first line of standard output once the server listens; each request is
logged on standard error in the standard library's format.
"""
import http.server
import sys

status = int(sys.argv[1])
body = sys.argv[2].encode("utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))
        sys.stderr.flush()


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_port, flush=True)
server.serve_forever()
