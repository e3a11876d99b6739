#!/usr/bin/env python3
"""A display that takes every connection and never says a word: a socket that listens and never
accepts, so the kernel completes each connection and nothing ever answers on it.

Usage: silent_display.py x11        prints the free display number it listens for, on loopback
       silent_display.py PATH       listens on the Unix socket PATH, prints PATH
It runs until it is killed."""
import signal
import socket
import sys


def main():
    if sys.argv[1] == "x11":
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        for number in range(100, 1000):
            try:
                listener.bind(("127.0.0.1", 6000 + number))
                break
            except OSError:
                continue
        else:
            sys.exit("no free X display port on loopback")
        name = str(number)
    else:
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(sys.argv[1])
        name = sys.argv[1]
    listener.listen(16)
    print(name, flush=True)
    signal.pause()


main()
