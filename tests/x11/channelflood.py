#!/usr/bin/env python3
"""What a misbehaving local program can do to Tovik's single-instance socket: send lines that
are no request (none of them may hide the owl or open a panel), connect and hang up at once,
send one request without end (100 MB and no newline), then open 1,100 connections and say nothing.
Prints one line per stage, then holds every connection it got until STOPFILE exists.
Usage: channelflood.py SOCKET STOPFILE"""
import os
import resource
import socket
import sys
import time

path, stop_file = sys.argv[1], sys.argv[2]
# Room for the connections on this side.
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))

held = []

garbage = [b"hide now\n", b"open ../../etc/passwd\n", b"open notes settings\n", b"HIDE\n",
           b"\xff\xfe\x00hide\n", b"open\n", b"\n", b"hide\r\n", b"open notes\x00\n"]
for line in garbage:
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.connect(path)
    client.sendall(line)
    client.close()
for _ in range(50):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.connect(path)
    client.close()
print(f"garbage: {len(garbage)} lines sent, 50 empty connections", flush=True)

request = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
request.connect(path)
held.append(request)
chunk = b"x" * (1 << 20)
sent = 0
try:
    while sent < 100 * (1 << 20):
        sent += request.send(chunk)
    print(f"request: all {sent} bytes taken", flush=True)
except OSError as error:
    print(f"request: cut off after {sent} bytes ({error.strerror})", flush=True)

connected = refused = 0
for _ in range(1100):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        client.connect(path)
        held.append(client)
        connected += 1
    except OSError:
        client.close()
        refused += 1
print(f"flood: {connected} connections made, {refused} refused", flush=True)

while not os.path.exists(stop_file):
    time.sleep(0.1)
for client in held:
    client.close()
