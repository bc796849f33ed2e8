"""The eight reel symbols, each drawn in a 240 x 127 box (the reel cell's 1 : 0.53 proportion).

Each symbol has one dominant colour and one bold silhouette so that it reads at a glance at
about 70 x 37 layout units: ice-blue diamonds, red cherries, a red seven, a gold crown,
a prize wheel for the bonus, and BAR plates counted one, two or three in teal, magenta and gold.
"""

import math
from svglib import *

CELL_W, CELL_H = 240, 127

SYMBOL_DEFS = f"""
<linearGradient id="ice" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ffffff"/>
  <stop offset="0.45" stop-color="{ICE}"/>
  <stop offset="1" stop-color="#2a7fd4"/>
</linearGradient>
<linearGradient id="icedeep" x1="0" y1="0" x2="1" y2="1">
  <stop offset="0" stop-color="#bdf1ff"/>
  <stop offset="1" stop-color="#1c5fb8"/>
</linearGradient>
<radialGradient id="cherry" cx="0.35" cy="0.3" r="0.75">
  <stop offset="0" stop-color="#ff9aa8"/>
  <stop offset="0.3" stop-color="{CHERRY}"/>
  <stop offset="1" stop-color="#6e0418"/>
</radialGradient>
<linearGradient id="leaf" x1="0" y1="0" x2="1" y2="1">
  <stop offset="0" stop-color="#9be27a"/>
  <stop offset="1" stop-color="#1f7a2e"/>
</linearGradient>
<linearGradient id="ruby" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ff8a8a"/>
  <stop offset="0.35" stop-color="#ff2a3d"/>
  <stop offset="1" stop-color="#8c0a1e"/>
</linearGradient>
<linearGradient id="teal" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#8ff5ee"/>
  <stop offset="0.45" stop-color="#19b8c4"/>
  <stop offset="1" stop-color="#0a5566"/>
</linearGradient>
<linearGradient id="barpink" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ff9ad6"/>
  <stop offset="0.45" stop-color="{MAGENTA}"/>
  <stop offset="1" stop-color="#6e0a45"/>
</linearGradient>
<linearGradient id="bargold" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{GOLD_SHINE}"/>
  <stop offset="0.45" stop-color="{GOLD}"/>
  <stop offset="1" stop-color="#6b4208"/>
</linearGradient>
"""

OUT = INK  # outline colour for every symbol


def diamond(cx, cy, s):
    """A brilliant-cut diamond, s = half width."""
    w, top, crown, bot = s, s*0.55, s*0.2, s*1.05
    p_out = (f"M{f(cx-w)},{f(cy-crown)} L{f(cx-w*0.55)},{f(cy-top)} L{f(cx+w*0.55)},{f(cy-top)} "
             f"L{f(cx+w)},{f(cy-crown)} L{f(cx)},{f(cy+bot)} Z")
    facets = [
        (f"M{f(cx-w)},{f(cy-crown)} L{f(cx+w)},{f(cy-crown)}", 1.0),
        (f"M{f(cx-w*0.55)},{f(cy-top)} L{f(cx-w*0.3)},{f(cy-crown)} L{f(cx)},{f(cy-top)} "
         f"L{f(cx+w*0.3)},{f(cy-crown)} L{f(cx+w*0.55)},{f(cy-top)}", 0.8),
        (f"M{f(cx-w*0.3)},{f(cy-crown)} L{f(cx)},{f(cy+bot)} L{f(cx+w*0.3)},{f(cy-crown)}", 0.8),
    ]
    out = [f'<path d="{p_out}" fill="url(#ice)" stroke="{OUT}" stroke-width="{f(s*0.09)}" stroke-linejoin="round"/>',
           f'<path d="M{f(cx-w)},{f(cy-crown)} L{f(cx-w*0.3)},{f(cy-crown)} L{f(cx)},{f(cy+bot)} Z" fill="#ffffff" opacity="0.35"/>',
           f'<path d="M{f(cx+w*0.3)},{f(cy-crown)} L{f(cx+w)},{f(cy-crown)} L{f(cx)},{f(cy+bot)} Z" fill="#0d3a80" opacity="0.35"/>']
    for d, op in facets:
        out.append(f'<path d="{d}" fill="none" stroke="#1b4f9a" stroke-width="{f(s*0.035)}" opacity="{op}"/>')
    out.append(sparkle(cx - w*0.45, cy - top*0.75, s*0.28))
    return "\n".join(out)


def sym_dds():
    # two overlapping diamonds over a gold sunburst disc: the top symbol
    return "\n".join([
        glow_ellipse(120, 63, 112, 60, "warmglow", 0.55),
        diamond(86, 56, 50),
        diamond(156, 56, 50),
    ])


def sym_cherries():
    stems = (f'<path d="M92,82 C100,50 118,30 140,16 M150,80 C146,55 142,36 140,16" fill="none" '
             f'stroke="#4a2a0a" stroke-width="6" stroke-linecap="round"/>'
             f'<path d="M92,82 C100,50 118,30 140,16 M150,80 C146,55 142,36 140,16" fill="none" '
             f'stroke="#7fbf3f" stroke-width="3" stroke-linecap="round"/>')
    leaf = (f'<path d="M140,16 C156,2 180,4 190,14 C176,26 154,28 140,16 Z" fill="url(#leaf)" '
            f'stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M143,16 C160,12 174,12 186,14" stroke="#d8f5b0" stroke-width="1.6" fill="none"/>')

    def berry(cx, cy, r):
        return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#cherry)" stroke="{OUT}" stroke-width="4"/>'
                f'<ellipse cx="{cx - r*0.35}" cy="{cy - r*0.4}" rx="{r*0.28}" ry="{r*0.18}" fill="#ffffff" opacity="0.8" '
                f'transform="rotate(-30 {cx - r*0.35} {cy - r*0.4})"/>')
    return "\n".join([stems, leaf, berry(90, 92, 27), berry(152, 92, 27)])


def seven_path(x, y, s):
    """A bold slanted 7 with its top-left at (x, y), s = height."""
    pts = [(0, 0), (0.78, 0), (0.78, 0.17), (0.42, 1.0), (0.17, 1.0), (0.5, 0.22), (0.0, 0.22)]
    return "M" + " L".join(f"{f(x + px*s)},{f(y + py*s)}" for px, py in pts) + " Z"


def sym_seven():
    d = seven_path(82, 10, 108)
    return "\n".join([
        glow_ellipse(120, 63, 90, 60, "pinkglow", 0.5),
        f'<path d="{d}" fill="{OUT}" stroke="{OUT}" stroke-width="16" stroke-linejoin="round"/>',
        f'<path d="{d}" fill="url(#gold)" stroke="url(#gold)" stroke-width="9" stroke-linejoin="round"/>',
        f'<path d="{d}" fill="url(#ruby)" stroke="#5a0614" stroke-width="1.5" stroke-linejoin="round"/>',
        f'<path d="M86,14 L144,14 L144,20 L86,20 Z" fill="#ffffff" opacity="0.45"/>',
    ])


def crown(cx, cy, s):
    """Jewelled gold crown centred on (cx, cy), s = half width."""
    w, h = s, s*0.85
    base_y = cy + h*0.55
    p = (f"M{f(cx-w)},{f(base_y)} L{f(cx-w*1.05)},{f(cy-h*0.45)} L{f(cx-w*0.52)},{f(cy-h*0.05)} "
         f"L{f(cx)},{f(cy-h*0.75)} L{f(cx+w*0.52)},{f(cy-h*0.05)} L{f(cx+w*1.05)},{f(cy-h*0.45)} "
         f"L{f(cx+w)},{f(base_y)} Z")
    out = [f'<path d="{p}" fill="url(#gold)" stroke="{OUT}" stroke-width="{f(s*0.08)}" stroke-linejoin="round"/>',
           rrect(cx - w*1.02, base_y - h*0.05, w*2.04, h*0.34, h*0.08, "url(#goldrev)",
                 f'stroke="{OUT}" stroke-width="{f(s*0.07)}"')]
    for px, py, col in [(cx-w*1.05, cy-h*0.45, "url(#pinkbulb)"), (cx, cy-h*0.75, "url(#pinkbulb)"),
                        (cx+w*1.05, cy-h*0.45, "url(#pinkbulb)")]:
        out.append(f'<circle cx="{f(px)}" cy="{f(py)}" r="{f(s*0.12)}" fill="{col}" stroke="{OUT}" stroke-width="{f(s*0.04)}"/>')
    # jewels on the band
    for i, col in enumerate(["#e0218a", "#5fd4ff", "#e0218a"]):
        jx = cx + (i - 1)*w*0.6
        jy = base_y + h*0.12
        out.append(f'<ellipse cx="{f(jx)}" cy="{f(jy)}" rx="{f(s*0.12)}" ry="{f(s*0.08)}" fill="{col}" stroke="{OUT}" stroke-width="{f(s*0.03)}"/>')
    out.append(f'<circle cx="{f(cx)}" cy="{f(cy+h*0.12)}" r="{f(s*0.14)}" fill="url(#ruby)" stroke="{OUT}" stroke-width="{f(s*0.035)}"/>')
    out.append(sparkle(cx - w*0.55, cy + h*0.15, s*0.16))
    return "\n".join(out)


def sym_zel():
    # the jackpot symbol: a crown on a magenta medallion ringed in gold
    return "\n".join([
        glow_ellipse(120, 63, 100, 61, "pinkglow", 0.7),
        f'<circle cx="120" cy="63" r="58" fill="{OUT}"/>',
        f'<circle cx="120" cy="63" r="55" fill="url(#gold)"/>',
        f'<circle cx="120" cy="63" r="47" fill="url(#magenta)" stroke="{GOLD_DARK}" stroke-width="2"/>',
        star(120, 63, 46, 38, "#ffffff", n=16, extra='opacity="0.12"'),
        crown(120, 60, 36),
        sparkle(166, 18, 12), sparkle(72, 104, 8),
    ])


def mini_wheel(cx, cy, r, n=8):
    out = [f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r + r*0.12)}" fill="{OUT}"/>',
           f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r + r*0.08)}" fill="url(#gold)"/>']
    cols = [MAGENTA, PURPLE, "#ffcc33", VIOLET]
    for i in range(n):
        a0 = math.radians(-90 + i*360/n)
        a1 = math.radians(-90 + (i + 1)*360/n)
        out.append(f'<path d="M{f(cx)},{f(cy)} L{f(cx + r*math.cos(a0))},{f(cy + r*math.sin(a0))} '
                   f'A{f(r)},{f(r)} 0 0 1 {f(cx + r*math.cos(a1))},{f(cy + r*math.sin(a1))} Z" '
                   f'fill="{cols[i % 4]}" stroke="{GOLD_DARK}" stroke-width="{f(r*0.03)}"/>')
    out.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="url(#gloss)" opacity="0.35"/>')
    out.append(bulbs_on_circle(cx, cy, r*1.04, n, r*0.07, phase=-90 + 180/n))
    out.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r*0.3)}" fill="url(#goldball)" stroke="{OUT}" stroke-width="{f(r*0.04)}"/>')
    out.append(star(cx, cy, r*0.22, r*0.09, MAGENTA))
    return "\n".join(out)


def sym_bonus():
    # the bonus: a lit prize wheel under a gold pointer
    return "\n".join([
        glow_ellipse(120, 63, 100, 61, "warmglow", 0.7),
        mini_wheel(120, 68, 48),
        f'<path d="M108,4 L132,4 L120,26 Z" fill="url(#gold)" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>',
        sparkle(62, 26, 10), sparkle(182, 104, 9),
    ])


def bar_plate(cx, cy, w, h, grad, label_size):
    return "\n".join([
        rrect(cx - w/2 - 4, cy - h/2 - 4, w + 8, h + 8, h*0.35 + 3, OUT),
        rrect(cx - w/2, cy - h/2, w, h, h*0.35, f"url(#{grad})", f'stroke="{GOLD_LIGHT}" stroke-width="1.6"'),
        rrect(cx - w/2 + 4, cy - h/2 + 2, w - 8, h*0.38, h*0.2, "#ffffff", 'opacity="0.35"'),
        text(cx, cy + label_size*0.36, "BAR", label_size, "#ffffff", stroke=OUT, sw=label_size*0.07,
             extra='letter-spacing="3"'),
    ])


def sym_bar(count):
    grad = {1: "teal", 2: "barpink", 3: "bargold"}[count]
    if count == 1:
        return bar_plate(120, 63, 170, 54, grad, 46)
    if count == 2:
        return "\n".join([bar_plate(120, 34, 150, 44, grad, 38), bar_plate(120, 92, 150, 44, grad, 38)])
    return "\n".join([bar_plate(120, 22, 140, 33, grad, 29), bar_plate(120, 63, 140, 33, grad, 29),
                      bar_plate(120, 104, 140, 33, grad, 29)])


SYMBOLS = {
    "DDs": sym_dds,
    "bar1": lambda: sym_bar(1),
    "bar2": lambda: sym_bar(2),
    "bar3": lambda: sym_bar(3),
    "bonus": sym_bonus,
    "cherries": sym_cherries,
    "seven": sym_seven,
    "ZEL": sym_zel,
}


def symbol_at(name, x, y, scale=1.0):
    """The symbol's 240 x 127 box placed with its top-left at (x, y), scaled."""
    return f'<g transform="translate({f(x)} {f(y)}) scale({f(scale)})">{SYMBOLS[name]()}</g>'
