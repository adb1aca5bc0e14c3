#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A session bus whose daemon is stopped: it takes every connection and never answers a byte.
# Listens at argv[1] until argv[2] seconds have passed, then ends by itself.
import socket
import sys
import time

path, lifetime = sys.argv[1], float(sys.argv[2])
server = socket.socket(socket.AF_UNIX)
server.bind(path)
server.listen(16)
server.settimeout(0.2)
held = []
end = time.monotonic() + lifetime
while time.monotonic() < end:
    try:
        connection, _ = server.accept()
        held.append(connection)
    except socket.timeout:
        pass
