#!/usr/bin/env python3
"""Writes the SVG sources of the online screens' pictures: the trophy beside the high
scores title.

Run it, then render the pictures: scripts/render-art trophy
(render-art first reruns gen.py, which leaves this file alone).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *  # noqa: E402

ART = os.path.dirname(os.path.abspath(__file__))


def trophy():
    """A small gold cup on a plum plinth, 26 x 30."""
    w, h = 26, 30
    cup = (f'M4,3 L22,3 L21,10 C20,15 16.5,17.5 13,17.5 C9.5,17.5 6,15 5,10 Z')
    handles = (f'<path d="M4.6,5 C0.6,5 0.8,11.5 6,12.5" fill="none" stroke="{INK}" stroke-width="2.6"/>'
               f'<path d="M21.4,5 C25.4,5 25.2,11.5 20,12.5" fill="none" stroke="{INK}" stroke-width="2.6"/>'
               f'<path d="M4.6,5 C0.6,5 0.8,11.5 6,12.5" fill="none" stroke="url(#gold)" stroke-width="1.5"/>'
               f'<path d="M21.4,5 C25.4,5 25.2,11.5 20,12.5" fill="none" stroke="url(#gold)" stroke-width="1.5"/>')
    return svg(w, h, "\n".join([
        glow(13, 11, 12, "warmglow", 0.55),
        handles,
        f'<path d="{cup}" fill="url(#golddiag)" stroke="{INK}" stroke-width="1"/>',
        f'<path d="M7,5 L10,5 L10.5,12 C9,11.5 7.6,9.8 7.3,8 Z" fill="{GOLD_SHINE}" opacity="0.6"/>',
        star(13, 9.5, 3.6, 1.5, MAGENTA, extra=f'stroke="{INK}" stroke-width="0.5"'),
        f'<rect x="11.4" y="17" width="3.2" height="4.5" fill="url(#gold)" stroke="{INK}" stroke-width="0.7"/>',
        rrect(7.5, 21, 11, 2.6, 1, "url(#gold)", f'stroke="{INK}" stroke-width="0.7"'),
        rrect(5.5, 23.5, 15, 5.5, 1.5, "url(#plum)", f'stroke="{GOLD}" stroke-width="1"'),
        sparkle(22.5, 2.5, 2.4),
    ]))


PICTURES = {"trophy": trophy}


def main():
    only = set(sys.argv[1:])
    for name, fn in PICTURES.items():
        if only and name not in only:
            continue
        with open(os.path.join(ART, name + ".svg"), "w") as fh:
            fh.write(fn())


if __name__ == "__main__":
    main()
