#!/usr/bin/env python3
"""A one-reply web server on 127.0.0.1 for the update-check tests.

Usage: reply_server.py STATUS BODY [REPEAT]
Every GET is answered with the status and the body, sent REPEAT times over
(once by default). The port is printed on the first line of standard output
once the server listens; each request is logged on standard error in the
standard library's format, followed by "sent N bytes" or, when the client
stopped the transfer, "stopped after N bytes". STATUS 0 answers nothing: the
request is logged as "holding GET ..." and its connection stays open, silent.
"""
import http.server
import sys
import threading

status = int(sys.argv[1])
body = sys.argv[2].encode("utf-8")
repeat = int(sys.argv[3]) if len(sys.argv) > 3 else 1


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if status == 0:
            sys.stderr.write("holding %s\n" % self.requestline)
            sys.stderr.flush()
            threading.Event().wait()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body) * repeat))
        self.end_headers()
        sent = 0
        try:
            for _ in range(repeat):
                self.wfile.write(body)
                sent += len(body)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            sys.stderr.write("stopped after %d bytes\n" % sent)
        else:
            sys.stderr.write("sent %d bytes\n" % sent)
        sys.stderr.flush()

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))
        sys.stderr.flush()


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_port, flush=True)
server.serve_forever()
