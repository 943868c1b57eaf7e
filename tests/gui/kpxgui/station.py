"""A supervision station of the stage's own, on 127.0.0.1: it reads each packet as the station
does, answers it, keeps a log of what it saw, and misbehaves as a flow asks."""

import os
import socket
import struct
import tempfile
import threading
import time

ADDEND = 0x5A17  # the program's header-check addend when the profile names none
TEST_ID = 7001
BODY = {1: 696, 2: 125, 5: 16}


def crc8(data, length):
    """CRC-8/MAXIM, bit by bit, over as many bytes as the length's low byte read as signed."""
    count = length & 0xFF
    count = count - 256 if count > 127 else count
    crc = 0
    for byte in data[:max(count, 0)]:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8C if crc & 1 else crc >> 1
    return crc


def check(header, addend=ADDEND):
    signed = sum(b - 256 if b > 127 else b for b in header[4:8])
    return (addend + signed + header[9]) & 0xFFFF


def reply(kind, ack, sequence):
    body = struct.pack("<iH", ack, sequence)
    head = bytearray(b"vqnt" + struct.pack("<iBB", len(body), kind, crc8(body, len(body))) + b"\0\0")
    head[10:12] = struct.pack("<H", check(head))
    return bytes(head) + body


STRAY_ID = 7  # what a greeting would pass for


class Station:
    """mode "flood": bytes without end after the first packet of each connection.
    mode "early": the answer to the identification comes with a second reply behind it, one
    that would pass for the answer to record 1, and the first sending of record 1 gets none.
    greet: as each connection is accepted, a reply that would pass for the identification's
    answer with the test id STRAY_ID, before any packet has come."""

    def __init__(self, mode=None, greet=False):
        self.mode = mode
        self.greet = greet
        self.errors = []
        self.acknowledged = []  # record numbers, in the order answered
        self.connections = 0
        self.flood_bytes = 0
        self.ends = 0
        self._answered_once = set()
        self._stop = threading.Event()
        self._listen = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listen.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._listen.bind(("127.0.0.1", 0))
        self._listen.listen(4)
        self._listen.settimeout(0.2)
        self.port = self._listen.getsockname()[1]
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def close(self):
        self._stop.set()
        self._thread.join(5)
        self._listen.close()

    def _serve(self):
        while not self._stop.is_set():
            try:
                conn, _ = self._listen.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            self.connections += 1
            conn.settimeout(0.2)
            try:
                if self.greet:
                    conn.sendall(reply(1, STRAY_ID, 0))
                self._connection(conn)
            except OSError:
                pass
            finally:
                conn.close()

    def _read(self, conn, n):
        data = b""
        while len(data) < n:
            if self._stop.is_set():
                return None
            try:
                part = conn.recv(n - len(data))
            except socket.timeout:
                continue
            if not part:
                return None
            data += part
        return data

    def _connection(self, conn):
        while True:
            head = self._read(conn, 12)
            if head is None:
                return
            length, kind = struct.unpack_from("<iB", head, 4)
            if head[:4] != b"vqnt" or struct.unpack_from("<H", head, 10)[0] != check(head) \
                    or BODY.get(kind) != length:
                self.errors.append(f"bad header {head.hex()}")
                return
            body = self._read(conn, length)
            if body is None:
                return
            if head[9] != crc8(body, length):
                self.errors.append(f"CRC of type {kind}")
                return
            if self.mode == "flood":
                self._flood(conn)
                return
            answer = self._answer(kind, body)
            if answer:
                conn.sendall(answer)

    def _answer(self, kind, body):
        if kind == 1:
            first = reply(1, TEST_ID, 0)
            return first + reply(2, 1, 5) if self.mode == "early" else first
        if kind == 5:
            self.ends += 1
            return reply(5, TEST_ID, 0)
        test_id, record = struct.unpack_from("<iH", body, 0)
        sequence = struct.unpack_from("<H", body, 26)[0]
        if test_id != TEST_ID:
            self.errors.append(f"record {record} under test id {test_id}")
        last = self.acknowledged[-1] if self.acknowledged else 0
        if record not in (last, last + 1):
            self.errors.append(f"record {record} sent while {last + 1} was not answered")
        if self.mode == "early" and record == 1 and 1 not in self._answered_once:
            self._answered_once.add(1)  # busy: this sending gets no answer
            return None
        if record == last + 1:
            self.acknowledged.append(record)
        return reply(2, 1, sequence)

    def _flood(self, conn):
        # Straight from the page cache, the lock released: faster than any reader takes it.
        with tempfile.TemporaryFile() as source:
            source.write(b"x" * (16 << 20))
            source.flush()
            conn.setblocking(True)
            while not self._stop.is_set():
                try:
                    sent = os.sendfile(conn.fileno(), source.fileno(), 0, 16 << 20)
                except OSError:
                    return  # the client has gone
                if sent <= 0:
                    return
                self.flood_bytes += sent

def wait_for(predicate, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return False
