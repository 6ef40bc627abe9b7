#!/usr/bin/env python3
"""record_frames.py OUT SECONDS COLS ROWS -- COMMAND...: runs COMMAND on a pseudo-terminal of that
size and writes what it printed to OUT, one frame per burst of output (bursts end where the
program falls silent for 20 ms), each as a 4-byte little-endian length and the bytes."""
import os
import pty
import select
import signal
import struct
import sys
import fcntl
import termios
import time

out, seconds, cols, rows = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
command = sys.argv[sys.argv.index("--") + 1:]
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm-256color"
    os.execvp(command[0], command)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
os.kill(pid, signal.SIGWINCH)
frames, current = [], b""
end = time.monotonic() + seconds
while time.monotonic() < end:
    ready, _, _ = select.select([fd], [], [], 0.02)
    if ready:
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        current += data
    elif current:
        frames.append(current)
        current = b""
if current:
    frames.append(current)
os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)
with open(out, "wb") as f:
    for frame in frames:
        f.write(struct.pack("<I", len(frame)) + frame)
print("%d frames, %d bytes" % (len(frames), sum(len(x) for x in frames)), file=sys.stderr)
