#!/usr/bin/env python3
"""Writes the texts the output bench cats, each MIB MiB, into FOLDER (made if missing).

    bench/output/corpus.py [--keep] FOLDER [MIB] [KIND...]

The first set is the project's own: plain (letters and spaces), sgr (16-colour, 256-colour and
24-bit foregrounds, resets) and cjk (lines of ideographs). The second set is kept outside the
project and made from here: words (lines of words ending in CRLF), rgb (24-bit foreground and
background on most words) and mixed (lines mixing ideographs, emoji with skin tones and ZWJ
families, letters with combining marks, and words). Every kind comes from a fixed seed, so two
runs write the same bytes. Without KIND every kind is written; with --keep a text already there
at that size is left as it is."""

import os
import random
import sys

LETTERS = "abcdefghijklmnopqrstuvwxyz"
WORDS = ("the of and to in is that for it as was with be by on not he this are or his from at "
         "which but have an they you were her she there one all we their has been would more "
         "when will who if no out so said what up its about into than them can only other new "
         "some could time these two may then do first any my now such like our over man me even "
         "most made after also did many before must through back years where much your way well "
         "down should because each just those people how too little state good very make world "
         "still own see men work long get here between both life being under never day same "
         "another know while last might us great old year off come since against go came right "
         "used take three").split()
SKIN = [chr(c) for c in range(0x1F3FB, 0x1F400)]
PEOPLE = ["\U0001F44D", "\U0001F44B", "\U0001F64F", "\U0001F44F", "\U0001F9D1", "\U0001F469",
          "\U0001F468", "\U0001F476", "\U0001F3C3", "\U0001F4AA"]
ZWJ = "\u200d"
FAMILIES = [ZWJ.join(p) for p in (
    ("\U0001F468", "\U0001F469", "\U0001F467", "\U0001F466"),
    ("\U0001F469", "\U0001F469", "\U0001F466"),
    ("\U0001F468", "\U0001F468", "\U0001F467", "\U0001F467"),
    ("\U0001F9D1", "\U0001F91D", "\U0001F9D1"),
    ("\U0001F468\U0001F3FD", "\U0001F4BB"),
    ("\U0001F3F3\ufe0f", "\U0001F308"),
)]
EMOJI = ["\U0001F600", "\U0001F680", "\U0001F389", "\u2764\ufe0f", "\U0001F525", "\u2705"]
MARKS = [chr(c) for c in (0x0300, 0x0301, 0x0302, 0x0303, 0x0308, 0x0323, 0x0327, 0x0331)]


def kinds(rng):
    def plain():
        return "".join(rng.choice(LETTERS) if rng.random() > 1 / 7 else " "
                       for _ in range(rng.randint(20, 150))) + "\n"

    def sgr():
        out = []
        for _ in range(12):
            k = rng.randrange(4)
            if k == 0:
                out.append("\x1b[%dm" % rng.randint(31, 37))
            elif k == 1:
                out.append("\x1b[1;38;5;%dm" % rng.randrange(256))
            elif k == 2:
                out.append("\x1b[38;2;%d;%d;%dm" % tuple(rng.randrange(256) for _ in range(3)))
            else:
                out.append("\x1b[0m")
            out.append("word%d " % rng.randrange(1000))
        return "".join(out) + "\x1b[0m\n"

    def cjk():
        return "".join(chr(rng.randint(0x4E00, 0x9FA5)) for _ in range(rng.randint(20, 75))) + "\n"

    def words():
        return " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 24))) + "\r\n"

    def rgb():
        out = []
        for _ in range(rng.randint(4, 20)):
            w = rng.choice(WORDS)
            k = rng.random()
            fg = tuple(rng.randrange(256) for _ in range(3))
            bg = tuple(rng.randrange(256) for _ in range(3))
            if k < 0.45:  # both in one sequence
                out.append("\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm%s" % (fg + bg + (w,)))
            elif k < 0.85:  # one sequence each
                out.append("\x1b[38;2;%d;%d;%dm\x1b[48;2;%d;%d;%dm%s" % (fg + bg + (w,)))
            elif k < 0.93:
                out.append("\x1b[0m" + w)
            else:
                out.append(w)
            out.append(" ")
        return "".join(out) + "\x1b[0m\n"

    def mixed():
        out = []
        for _ in range(rng.randint(6, 22)):
            k = rng.random()
            if k < 0.3:
                out.append("".join(chr(rng.randint(0x4E00, 0x9FA5)) for _ in range(rng.randint(1, 6))))
            elif k < 0.45:
                out.append(rng.choice(PEOPLE) + rng.choice(SKIN))
            elif k < 0.55:
                out.append(rng.choice(FAMILIES))
            elif k < 0.62:
                out.append(rng.choice(EMOJI))
            elif k < 0.8:
                w = rng.choice(WORDS)
                i = rng.randrange(len(w))
                marks = "".join(rng.choice(MARKS) for _ in range(rng.randint(1, 2)))
                out.append(w[:i + 1] + marks + w[i + 1:])
            else:
                out.append(rng.choice(WORDS))
            out.append(" ")
        return "".join(out) + "\n"

    return {"plain": plain, "sgr": sgr, "cjk": cjk, "words": words, "rgb": rgb, "mixed": mixed}


def main():
    args = sys.argv[1:]
    keep = bool(args) and args[0] == "--keep"
    args = args[keep:]
    if not args:
        sys.exit(__doc__)
    folder = args[0]
    size = int(args[1] if len(args) > 1 else 16) << 20
    os.makedirs(folder, exist_ok=True)
    names = list(kinds(random.Random()).keys())
    wanted = args[2:] or names
    for name in wanted:
        if name not in names:
            sys.exit("unknown kind %s (kinds: %s)" % (name, " ".join(names)))
        path = os.path.join(folder, name + ".txt")
        # A text is cut at its last whole line, which is shorter than any line.
        if keep and os.path.isfile(path) and size - 4096 < os.path.getsize(path) <= size:
            continue
        # A seed per kind: adding a kind or asking for some only leaves the others as they were.
        make = kinds(random.Random(names.index(name) + 1))[name]
        out, n = [], 0
        while n < size:
            s = make().encode()
            out.append(s)
            n += len(s)
        data = b"".join(out)
        # Cut at a line's end, so that no character is cut in half.
        cut = data.rfind(b"\n", 0, size) + 1
        with open(path, "wb") as f:
            f.write(data[:cut or size])


if __name__ == "__main__":
    main()
