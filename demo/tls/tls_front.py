#!/usr/bin/env python3
"""TLS in front of the demo site's plain port.

Two TLS ports forward every byte to the plain port: one with a certificate signed by the test CA
(scripts/test-ca.sh), one self-signed that nobody trusts. A third, plain port answers any request
with the counts: connections accepted and handshakes completed per TLS port. `--delay` waits before
each new connection's handshake, as a far network would.

Prints "tls PORT", "untrusted PORT", "stats PORT" and "ready", one a line (or into `--ready-file`), and runs until its input
ends (with `--stop-on-stdin-eof`), `--stop-file` appears or `--max-seconds` pass.
"""
import argparse
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

counts_lock = threading.Lock()
counts = {"tls": 0, "tls_handshakes": 0, "untrusted": 0, "untrusted_handshakes": 0}


def count(name):
    with counts_lock:
        counts[name] += 1


def listen(port):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", port))
    sock.listen(128)
    return sock


def pump(source, target):
    try:
        while True:
            data = source.recv(262144)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    for sock in (source, target):
        try:
            sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def serve_connection(raw, name, context, backend_port, delay):
    count(name)
    try:
        if delay > 0:
            time.sleep(delay)
        secure = context.wrap_socket(raw, server_side=True)
    except (OSError, ssl.SSLError):
        raw.close()
        return
    count(name + "_handshakes")
    try:
        plain = socket.create_connection(("127.0.0.1", backend_port))
    except OSError:
        secure.close()
        return
    plain.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    back = threading.Thread(target=pump, args=(plain, secure), daemon=True)
    back.start()
    pump(secure, plain)
    back.join()
    secure.close()
    plain.close()


def accept_loop(sock, name, context, backend_port, delay):
    while True:
        raw, _ = sock.accept()
        raw.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=serve_connection,
                         args=(raw, name, context, backend_port, delay), daemon=True).start()


def stats_loop(sock):
    while True:
        conn, _ = sock.accept()
        try:
            conn.recv(4096)
            with counts_lock:
                body = "".join(f"{key} {value}\n" for key, value in counts.items())
            conn.sendall((f"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                          f"Content-Length: {len(body)}\r\nConnection: close\r\n\r\n{body}").encode())
        except OSError:
            pass
        conn.close()


def context_for(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--backend-port", type=int, required=True)
    parser.add_argument("--cert-dir", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--untrusted-port", type=int, default=0)
    parser.add_argument("--stats-port", type=int, default=0)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--stop-file")
    parser.add_argument("--max-seconds", type=float, default=0)
    parser.add_argument("--stop-on-stdin-eof", action="store_true")
    parser.add_argument("--ready-file", help="the same lines, written here once all are known")
    args = parser.parse_args()

    cert_dir = args.cert_dir
    if not os.path.exists(os.path.join(cert_dir, "self.pem")):
        make = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                            "test-ca.sh")
        subprocess.run(["bash", make, cert_dir], check=True)
    trusted = context_for(os.path.join(cert_dir, "server.pem"), os.path.join(cert_dir, "server.key"))
    untrusted = context_for(os.path.join(cert_dir, "self.pem"), os.path.join(cert_dir, "self.key"))

    listeners = {"tls": listen(args.port), "untrusted": listen(args.untrusted_port)}
    stats = listen(args.stats_port)
    for name, context in (("tls", trusted), ("untrusted", untrusted)):
        threading.Thread(target=accept_loop, daemon=True,
                         args=(listeners[name], name, context, args.backend_port, args.delay)).start()
    threading.Thread(target=stats_loop, args=(stats,), daemon=True).start()
    lines = (f"tls {listeners['tls'].getsockname()[1]}\n"
             f"untrusted {listeners['untrusted'].getsockname()[1]}\n"
             f"stats {stats.getsockname()[1]}\nready\n")
    if args.ready_file:
        with open(args.ready_file + ".new", "w") as ready:
            ready.write(lines)
        os.replace(args.ready_file + ".new", args.ready_file)
    else:
        print(lines, end="", flush=True)

    stop = threading.Event()
    if args.stop_on_stdin_eof:
        def wait_for_eof():
            while sys.stdin.buffer.read(4096):
                pass
            stop.set()
        threading.Thread(target=wait_for_eof, daemon=True).start()
    started = time.monotonic()
    while not stop.wait(0.2):
        if args.stop_file and os.path.exists(args.stop_file):
            break
        if args.max_seconds and time.monotonic() - started > args.max_seconds:
            break
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
