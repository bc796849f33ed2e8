#!/usr/bin/python3
"""Exit 0 when two PNG files decode to the same pixels (RGBA, 8 bits a channel, the colour
under full transparency included), 1 when they differ. Used to prove a recompression
lossless.
  scripts/same-pixels.py A.png B.png"""
import sys

import png


def pixels(path):
    width, height, rows, _ = png.Reader(filename=path).asRGBA8()
    return width, height, [bytes(row) for row in rows]


def main(a, b):
    return 0 if pixels(a) == pixels(b) else 1


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
