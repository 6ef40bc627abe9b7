/* tarnwick-typing-bench WINDOW [SAMPLES]: the time from a key sent through XTEST to the first
 * change of the window's pixels where the prompt is, SAMPLES times (default 200); prints every
 * sample in milliseconds on stderr and "median M p95 P" on stdout.
 *
 * The window must show a shell at an empty prompt that echoes what is typed. The first key
 * finds the prompt's cells (what changes in the whole window); later polls read only that box,
 * with a short sleep between polls, since a client polling without pause holds the X server and
 * delays the very drawing it waits for. Each typed letter is taken back with BackSpace, and the
 * box must look as before the next key goes. */

#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

typedef struct {
  int x, y, w, h;
} Box;

/* The box's pixels, packed; the caller frees. */
static unsigned long* grab(Display* d, Window win, Box b) {
  XImage* img = XGetImage(d, win, b.x, b.y, (unsigned)b.w, (unsigned)b.h, AllPlanes, ZPixmap);
  if (!img) return NULL;
  unsigned long* px = malloc(sizeof *px * (size_t)b.w * (size_t)b.h);
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) px[y * b.w + x] = XGetPixel(img, x, y);
  XDestroyImage(img);
  return px;
}

static int same(const unsigned long* a, const unsigned long* b, Box box) {
  return memcmp(a, b, sizeof *a * (size_t)box.w * (size_t)box.h) == 0;
}

static void key(Display* d, KeySym sym) {
  KeyCode code = XKeysymToKeycode(d, sym);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XFlush(d);
}

/* Polls `box` until it differs from (or, with `until_same`, equals) `ref`; the time it took,
 * or a negative value after `limit_ms`. */
static double wait_change(Display* d, Window win, Box box, const unsigned long* ref, int until_same,
                          double start, double limit_ms) {
  for (;;) {
    unsigned long* px = grab(d, win, box);
    double t = now_ms();
    int eq = px && same(px, ref, box);
    free(px);
    if (eq == until_same) return t - start;
    if (t - start > limit_ms) return -1;
    usleep(200);
  }
}

static int cmp(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: tarnwick-typing-bench WINDOW [SAMPLES]\n");
    return 2;
  }
  Window win = (Window)strtoul(argv[1], NULL, 0);
  int samples = argc > 2 ? atoi(argv[2]) : 200;
  Display* d = XOpenDisplay(NULL);
  int ev, er, maj, min;
  if (!d || !XTestQueryExtension(d, &ev, &er, &maj, &min)) {
    fprintf(stderr, "tarnwick-typing-bench: no display with XTEST\n");
    return 1;
  }
  XWindowAttributes wa;
  if (!XGetWindowAttributes(d, win, &wa)) return 1;
  XSetInputFocus(d, win, RevertToParent, CurrentTime);
  XSync(d, False);
  usleep(300000);

  /* Find the prompt: what one letter changes in the whole window. */
  Box all = {0, 0, wa.width, wa.height};
  unsigned long* before = grab(d, win, all);
  key(d, XK_x);
  if (wait_change(d, win, all, before, 0, now_ms(), 5000) < 0) {
    fprintf(stderr, "tarnwick-typing-bench: the window did not change after a key\n");
    return 1;
  }
  usleep(300000); /* the letter and the cursor have settled */
  unsigned long* after = grab(d, win, all);
  int x0 = wa.width, y0 = wa.height, x1 = -1, y1 = -1;
  for (int y = 0; y < wa.height; ++y)
    for (int x = 0; x < wa.width; ++x)
      if (before[y * wa.width + x] != after[y * wa.width + x]) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
  free(before);
  free(after);
  key(d, XK_BackSpace);
  usleep(300000);
  if (x1 < 0) return 1;
  /* The prompt's row from the left edge to well past the letter. */
  Box box = {0, y0, wa.width < x1 + 4 * (x1 - x0 + 1) ? wa.width : x1 + 4 * (x1 - x0 + 1),
             y1 - y0 + 1};

  double* t = malloc(sizeof *t * (size_t)samples);
  int got = 0;
  srand(1);
  for (int i = 0; i < samples; ++i) {
    unsigned long* ref = grab(d, win, box);
    double start = now_ms();
    key(d, XK_a);
    double ms = wait_change(d, win, box, ref, 0, start, 2000);
    key(d, XK_BackSpace);
    double back = wait_change(d, win, box, ref, 1, now_ms(), 2000);
    free(ref);
    if (ms >= 0) {
      t[got++] = ms;
      fprintf(stderr, "%.2f\n", ms);
    }
    if (back < 0) break; /* the prompt did not come back as it was */
    usleep(20000 + (useconds_t)(rand() % 30000));
  }
  if (got == 0) {
    fprintf(stderr, "tarnwick-typing-bench: no sample\n");
    return 1;
  }
  qsort(t, (size_t)got, sizeof *t, cmp);
  int p95 = (int)((got - 1) * 0.95 + 0.5);
  printf("samples %d median %.2f p95 %.2f\n", got, t[got / 2], t[p95]);
  XCloseDisplay(d);
  free(t);
  return 0;
}
