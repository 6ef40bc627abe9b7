/* tarnwick-bare-reader COLS ROWS PROGRAM [ARG...]: runs PROGRAM on a new pseudo-terminal of
 * that size and only drains the master, in 128 KiB reads, until every holder of the other end
 * is gone. The floor a terminal's output path is measured against: nothing is parsed, nothing
 * is drawn. Exits with the program's status. */

#define _XOPEN_SOURCE 600
#define _DEFAULT_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: tarnwick-bare-reader COLS ROWS PROGRAM [ARG...]\n");
    return 2;
  }
  struct winsize ws = {0};
  ws.ws_col = (unsigned short)atoi(argv[1]);
  ws.ws_row = (unsigned short)atoi(argv[2]);
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    perror("tarnwick-bare-reader: pty");
    return 1;
  }
  const char* name = ptsname(master);
  ioctl(master, TIOCSWINSZ, &ws);
  pid_t pid = fork();
  if (pid < 0) {
    perror("tarnwick-bare-reader: fork");
    return 1;
  }
  if (pid == 0) {
    setsid();
    int slave = open(name, O_RDWR);
    if (slave < 0) _exit(126);
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  static char buf[128 * 1024];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    break; /* EIO once the program and its children have let go of the terminal */
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
