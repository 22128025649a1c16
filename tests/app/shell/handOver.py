#!/usr/bin/env python3
"""Hands two file names to a window that serves copy-data, as another program would: one hand-over
record over the window's Unix-domain socket. Written from the record's and the socket's layout alone.

usage: handOver.py SOCKET FIRST SECOND [--tag T] [--length N] [--capacity N] [--size N] [--claim N]

--length and --capacity write those values into both name slots (default: the name's length, 15);
--size cuts or pads the record to that many bytes; --claim puts another byte count into the socket
header than is sent. Prints "delivered <result>" and ends with 0 when the window answered.
"""
import argparse
import socket
import struct
import sys

WIRE_MAGIC = 0x44435652  # "RVCD"
TAG = 0x9A3609E


def name_slot(name, length, capacity):
    raw = name.encode("utf-8")
    characters = raw[:16].ljust(16, b"\0")
    return characters + struct.pack("<QQ", len(raw) if length is None else length, capacity) + bytes(8)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("socket")
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--tag", type=lambda t: int(t, 0), default=TAG)
    parser.add_argument("--length", type=int)
    parser.add_argument("--capacity", type=int, default=15)
    parser.add_argument("--size", type=int)
    parser.add_argument("--claim", type=int)
    args = parser.parse_args()

    record = name_slot(args.first, args.length, args.capacity) + name_slot(args.second, args.length, args.capacity)
    record += struct.pack("<III", args.tag, 0, 7)
    assert len(record) == 92
    if args.size is not None:
        record = record[: args.size].ljust(args.size, b"\xAA")

    claimed = len(record) if args.claim is None else args.claim
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.connect(args.socket)
        s.sendall(struct.pack("<IIQ", WIRE_MAGIC, claimed, 1) + record)
        s.shutdown(socket.SHUT_WR)
        reply = b""
        while len(reply) < 9:
            part = s.recv(9 - len(reply))
            if not part:
                break
            reply += part
    if len(reply) != 9:
        print("no answer")
        return 1
    result, delivered = struct.unpack("<qB", reply)
    print(("delivered %d" if delivered else "not delivered %d") % result)
    return 0 if delivered else 1


if __name__ == "__main__":
    sys.exit(main())
