#!/usr/bin/env python3
"""A second OSC client for the mixer's tests, on loopback, written apart from the mixer's own
code so that the two check each other.

  osc_peer.py watch PORT FEEDBACK OUT   a control surface of the device at PORT, logging every
                                        message it is sent, "MS PATH ARG...", MS the wall clock
                                        in milliseconds, until stopped
  osc_peer.py levels PORT               each strip's gain, "STRIP DB", as a new surface hears it
  osc_peer.py mutes PORT                each strip's mute, "STRIP 0|1", likewise
  osc_peer.py send PORT PATH ARG...     one message, ARG as i:3, f:-6.5, d:0.5 or s:text
                                        (f:nan and f:inf too), from a port of its own
  osc_peer.py raw PORT HEX              one packet of the bytes given
  osc_peer.py burst PORT                one packet for each line of standard input, all from
                                        one port: "PATH ARG..." as for send, or "raw HEX"
  osc_peer.py port PID                  the UDP port the process PID receives on
"""
import os
import signal
import socket
import struct
import sys
import time


def padded(data):
    return data + b"\0" * (4 - len(data) % 4)


def message(path, *arguments):
    tags, data = ",", b""
    for argument in arguments:
        kind, _, value = argument.partition(":")
        if kind == "i":
            data += struct.pack(">i", int(value))
        elif kind == "f":
            data += struct.pack(">f", float(value))
        elif kind == "d":
            data += struct.pack(">d", float(value))
        elif kind == "s":
            data += padded(value.encode())
        else:
            raise SystemExit("unknown argument " + argument)
        tags += kind
    return padded(path.encode()) + padded(tags.encode()) + data


def parsed(packet):
    """The messages of a packet, bundles opened, as (path, [arguments])."""
    def text(at):
        end = packet.index(b"\0", at)
        return packet[at:end].decode(errors="replace"), (end + 4) & ~3

    if packet.startswith(b"#bundle\0"):
        found, at = [], 16
        while at + 4 <= len(packet):
            (size,) = struct.unpack(">i", packet[at:at + 4])
            found += parsed(packet[at + 4:at + 4 + size])
            at += 4 + size
        return found
    path, at = text(0)
    tags, at = text(at)
    arguments = []
    for tag in tags[1:]:
        if tag in "if":
            (value,) = struct.unpack(">" + tag, packet[at:at + 4])
            at += 4
        elif tag == "d":
            (value,) = struct.unpack(">d", packet[at:at + 8])
            at += 8
        elif tag == "s":
            value, at = text(at)
        else:
            value = "(" + tag + ")"
        arguments.append(value)
    return [(path, arguments)]


def client():
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    return sock


def surface(sock, port, feedback):
    # Every strip, gains in dB.
    sock.sendto(message("/set_surface", "i:0", "i:15", "i:%d" % feedback, "i:0"),
                ("127.0.0.1", port))


def watch(port, feedback, out):
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    sock = client()
    surface(sock, port, feedback)
    with open(out, "w", buffering=1) as log:
        while True:
            packet = sock.recv(65536)
            now = time.time() * 1000
            for path, arguments in parsed(packet):
                log.write("%.1f %s %s\n" % (now, path, " ".join(str(a) for a in arguments)))


def levels(port):
    sock = client()
    sock.settimeout(0.5)
    surface(sock, port, 2)
    gains = {}
    try:
        while True:
            for path, arguments in parsed(sock.recv(65536)):
                if path == "/strip/gain" and len(arguments) == 2:
                    gains[arguments[0]] = arguments[1]
    except socket.timeout:
        pass
    for strip in sorted(gains):
        print(strip, "%.2f" % gains[strip])


def mutes(port):
    sock = client()
    sock.settimeout(0.5)
    surface(sock, port, 1)  # the buttons' feedback, mutes among them
    muted = {}
    try:
        while True:
            for path, arguments in parsed(sock.recv(65536)):
                if path == "/strip/mute" and len(arguments) == 2:
                    muted[arguments[0]] = int(arguments[1])
    except socket.timeout:
        pass
    for strip in sorted(muted):
        print(strip, muted[strip])


def port_of(pid):
    inodes = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    for table in ("/proc/net/udp", "/proc/net/udp6"):
        with open(table) as lines:
            next(lines)
            for line in lines:
                fields = line.split()
                if fields[9] in inodes:
                    print(int(fields[1].rsplit(":", 1)[1], 16))
                    return
    raise SystemExit("no UDP socket in process %d" % pid)


def main(verb, *rest):
    if verb == "watch":
        watch(int(rest[0]), int(rest[1]), rest[2])
    elif verb == "levels":
        levels(int(rest[0]))
    elif verb == "mutes":
        mutes(int(rest[0]))
    elif verb == "send":
        client().sendto(message(rest[1], *rest[2:]), ("127.0.0.1", int(rest[0])))
    elif verb == "raw":
        client().sendto(bytes.fromhex(rest[1]), ("127.0.0.1", int(rest[0])))
    elif verb == "burst":
        sock = client()
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            packet = bytes.fromhex(words[1]) if words[0] == "raw" else message(*words)
            sock.sendto(packet, ("127.0.0.1", int(rest[0])))
    elif verb == "port":
        port_of(int(rest[0]))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(*sys.argv[1:])
