/* tarnwick-redraw-load [SECONDS [LINES [OF [HZ]]]]: a screen redraw of fixed size and pace, so
 * every terminal measured does the same work. Draws OF lines (or as many as the terminal has),
 * then HZ times a second rewrites LINES of them, picked by a fixed sequence, as a full-screen
 * program does: a cursor move, words with a few colours, an erase to the end of the line; one
 * write per tick. Stops after SECONDS (default 22: a 20 s measure and its start). */

#define _POSIX_C_SOURCE 200809L
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

static uint32_t state = 12345;
static uint32_t next(void) {
  state = state * 1103515245u + 12345u;
  return state >> 8;
}

static char buf[1 << 20];
static size_t len;
static void put(const char* s, size_t n) {
  if (len + n > sizeof buf) return;
  memcpy(buf + len, s, n);
  len += n;
}
static void puts_(const char* s) { put(s, strlen(s)); }
static void flush(void) {
  size_t off = 0;
  while (off < len) {
    ssize_t n = write(1, buf + off, len - off);
    if (n <= 0) exit(1);
    off += (size_t)n;
  }
  len = 0;
}

/* One line of words across `cols` cells, some of them coloured. */
static void line(int row, int cols) {
  char tmp[64];
  snprintf(tmp, sizeof tmp, "\033[%d;1H", row);
  puts_(tmp);
  int used = 0;
  while (used < cols - 12) {
    uint32_t r = next();
    int colour = (int)(r % 5);
    if (colour == 1) puts_("\033[32m");
    if (colour == 2) puts_("\033[1;34m");
    int n = 1 + (int)((r >> 4) % 9);
    for (int k = 0; k < n; ++k) tmp[k] = (char)('a' + (next() % 26));
    tmp[n] = ' ';
    put(tmp, (size_t)n + 1);
    if (colour == 1 || colour == 2) puts_("\033[0m");
    used += n + 1;
  }
  snprintf(tmp, sizeof tmp, "%10u", next() % 1000000000u);
  puts_(tmp);
  puts_("\033[K");
}

int main(int argc, char** argv) {
  double seconds = argc > 1 ? atof(argv[1]) : 22;
  int lines = argc > 2 ? atoi(argv[2]) : 10;
  int of = argc > 3 ? atoi(argv[3]) : 50;
  int hz = argc > 4 ? atoi(argv[4]) : 20;
  struct winsize ws = {0};
  if (ioctl(1, TIOCGWINSZ, &ws) != 0 || ws.ws_col < 20 || ws.ws_row < 2) {
    ws.ws_col = 80;
    ws.ws_row = 24;
  }
  int rows = of < ws.ws_row ? of : ws.ws_row;
  if (rows > 512) rows = 512;
  if (lines > rows) lines = rows;
  if (hz < 1) hz = 1;

  puts_("\033[?1049h\033[?25l\033[H\033[2J");
  for (int r = 1; r <= rows; ++r) line(r, ws.ws_col);
  flush();

  struct timespec at;
  clock_gettime(CLOCK_MONOTONIC, &at);
  long ticks = (long)(seconds * hz);
  long step = 1000000000L / hz;
  for (long t = 0; t < ticks; ++t) {
    at.tv_nsec += step;
    while (at.tv_nsec >= 1000000000L) {
      at.tv_nsec -= 1000000000L;
      ++at.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL);
    /* Distinct rows, in the order drawn. */
    char seen[512] = {0};
    for (int k = 0; k < lines;) {
      int r = (int)(next() % (uint32_t)rows);
      if (seen[r]) continue;
      seen[r] = 1;
      line(1 + r, ws.ws_col);
      ++k;
    }
    flush();
  }
  puts_("\033[?25h\033[?1049l");
  flush();
  return 0;
}
