#!/usr/bin/env python3
"""Records what a program writes to its terminal, for replay fixtures.

capture.py OUT COLS ROWS SCRIPT -- CMD...
SCRIPT is a list of steps separated by '|': 'w:SECONDS' waits, 'k:TEXT' types TEXT (Python
escapes allowed, e.g. k:\\x1b:q\\r). The program runs in a fresh pty of COLS x ROWS with
TERM=xterm-256color; everything it writes until it exits (or 1 s after the script) is saved.
"""
import fcntl, os, pty, select, signal, struct, sys, termios, time

def main():
    out, cols, rows, script = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    cmd = sys.argv[sys.argv.index('--') + 1:]
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, TERM='xterm-256color', LANG='C.UTF-8', LC_ALL='C.UTF-8')
        env.pop('TMUX', None)
        os.execvpe(cmd[0], cmd, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack('HHHH', rows, cols, 0, 0))
    os.kill(pid, signal.SIGWINCH)
    data = bytearray()

    def pump(seconds):
        end = time.time() + seconds
        while True:
            left = end - time.time()
            if left <= 0:
                return True
            r, _, _ = select.select([fd], [], [], left)
            if r:
                try:
                    chunk = os.read(fd, 65536)
                except OSError:
                    return False
                if not chunk:
                    return False
                data.extend(chunk)
                # Programs such as vttest wait for the device-attributes answer first.
                if b'\x1b[c' in chunk or b'\x1b[0c' in chunk:
                    os.write(fd, b'\x1b[?62;22c')

    alive = pump(0.8)
    for step in script.split('|') if script else []:
        if not alive:
            break
        kind, _, arg = step.partition(':')
        if kind == 'w':
            alive = pump(float(arg))
        elif kind == 'k':
            os.write(fd, arg.encode().decode('unicode_escape').encode('latin-1'))
            alive = pump(0.3)
    if alive:
        alive = pump(1.0)
    # Saved before the program is stopped, so the fixture ends on its live screen.
    with open(out, 'wb') as f:
        f.write(bytes(data))
    # Interactive shells ignore SIGTERM; the recording is saved, so SIGKILL is fine.
    try:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass

main()
