#!/usr/bin/env python3
"""on_terminal.py COMMAND [ARG...]: runs a command with a pseudo-terminal as
its standard input and output, reads (and drops) all it writes, and types
nothing, so a walker on a terminal runs to its end. Exits with its code."""
import os
import pty
import sys


def main():
    pid, master = pty.fork()
    if pid == 0:
        os.execvp(sys.argv[1], sys.argv[1:])
    while True:
        try:
            if not os.read(master, 1 << 16):
                break
        except OSError:  # EIO: the command has ended
            break
    _, status = os.waitpid(pid, 0)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
