"""Shared drawing vocabulary for the Fennigold art: palette, gradients, gold bevels, glows.

Every picture is built from these helpers by gen.py, so the whole game keeps one look.
Coordinates are 1x pixels, which equal layout units on a 535 x 288 reference screen.
"""

import math

# Palette (see art/README.md)
PLUM_NIGHT = "#12051a"
PLUM_DEEP = "#1e0a2b"
PLUM = "#2e1042"
PURPLE = "#4b1a6e"
VIOLET = "#7a2fa8"
LAVENDER = "#d8c4f2"
MAGENTA = "#e0218a"
HOT_PINK = "#ff5cc0"
GOLD_DARK = "#7a4e0e"
GOLD = "#d9a52b"
GOLD_LIGHT = "#ffe28a"
GOLD_SHINE = "#fff7d6"
AMBER = "#ffae42"
RUBY = "#d4183a"
CHERRY = "#e8233f"
LEAF = "#3fae49"
ICE = "#8fe3ff"
INK = "#160610"

FONT_DISPLAY = "Bebas Neue"
FONT_TEXT = "Lato"

COMMON_DEFS = f"""
<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{GOLD_SHINE}"/>
  <stop offset="0.22" stop-color="{GOLD_LIGHT}"/>
  <stop offset="0.5" stop-color="{GOLD}"/>
  <stop offset="0.62" stop-color="#a8731a"/>
  <stop offset="0.85" stop-color="#f0c658"/>
  <stop offset="1" stop-color="{GOLD_DARK}"/>
</linearGradient>
<linearGradient id="goldrev" x1="0" y1="1" x2="0" y2="0">
  <stop offset="0" stop-color="{GOLD_SHINE}"/>
  <stop offset="0.3" stop-color="{GOLD_LIGHT}"/>
  <stop offset="0.6" stop-color="{GOLD}"/>
  <stop offset="1" stop-color="{GOLD_DARK}"/>
</linearGradient>
<linearGradient id="golddiag" x1="0" y1="0" x2="1" y2="1">
  <stop offset="0" stop-color="{GOLD_SHINE}"/>
  <stop offset="0.35" stop-color="{GOLD_LIGHT}"/>
  <stop offset="0.6" stop-color="{GOLD}"/>
  <stop offset="1" stop-color="{GOLD_DARK}"/>
</linearGradient>
<radialGradient id="goldball" cx="0.38" cy="0.32" r="0.75">
  <stop offset="0" stop-color="{GOLD_SHINE}"/>
  <stop offset="0.35" stop-color="{GOLD_LIGHT}"/>
  <stop offset="0.7" stop-color="{GOLD}"/>
  <stop offset="1" stop-color="{GOLD_DARK}"/>
</radialGradient>
<linearGradient id="plum" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{PURPLE}"/>
  <stop offset="0.55" stop-color="{PLUM}"/>
  <stop offset="1" stop-color="{PLUM_DEEP}"/>
</linearGradient>
<linearGradient id="plumdark" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{PLUM_DEEP}"/>
  <stop offset="0.5" stop-color="{PLUM}"/>
  <stop offset="1" stop-color="{PLUM_NIGHT}"/>
</linearGradient>
<linearGradient id="magenta" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{HOT_PINK}"/>
  <stop offset="0.45" stop-color="{MAGENTA}"/>
  <stop offset="1" stop-color="#8a0f57"/>
</linearGradient>
<linearGradient id="magentadown" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#8a0f57"/>
  <stop offset="0.6" stop-color="{MAGENTA}"/>
  <stop offset="1" stop-color="#c21877"/>
</linearGradient>
<linearGradient id="violet" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#a24fd6"/>
  <stop offset="0.5" stop-color="{VIOLET}"/>
  <stop offset="1" stop-color="#3b1158"/>
</linearGradient>
<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ffffff" stop-opacity="0.65"/>
  <stop offset="1" stop-color="#ffffff" stop-opacity="0.05"/>
</linearGradient>
<radialGradient id="warmglow" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="{GOLD_LIGHT}" stop-opacity="0.9"/>
  <stop offset="0.35" stop-color="{AMBER}" stop-opacity="0.45"/>
  <stop offset="1" stop-color="{AMBER}" stop-opacity="0"/>
</radialGradient>
<radialGradient id="pinkglow" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="{HOT_PINK}" stop-opacity="0.8"/>
  <stop offset="0.4" stop-color="{MAGENTA}" stop-opacity="0.35"/>
  <stop offset="1" stop-color="{MAGENTA}" stop-opacity="0"/>
</radialGradient>
<radialGradient id="bulb" cx="0.4" cy="0.35" r="0.65">
  <stop offset="0" stop-color="#ffffff"/>
  <stop offset="0.4" stop-color="{GOLD_SHINE}"/>
  <stop offset="1" stop-color="{AMBER}"/>
</radialGradient>
<radialGradient id="pinkbulb" cx="0.4" cy="0.35" r="0.65">
  <stop offset="0" stop-color="#ffffff"/>
  <stop offset="0.45" stop-color="#ffb3e3"/>
  <stop offset="1" stop-color="{MAGENTA}"/>
</radialGradient>
<filter id="soft" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="2"/></filter>
<filter id="soft4" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="4"/></filter>
<filter id="soft10" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="10"/></filter>
<filter id="shadow" x="-20%" y="-20%" width="140%" height="150%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="1.2"/>
  <feOffset dy="1.2" result="b"/>
  <feFlood flood-color="#000000" flood-opacity="0.55"/>
  <feComposite in2="b" operator="in"/>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
"""


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{COMMON_DEFS}{defs}</defs>\n{body}\n</svg>\n')


def f(v):
    """Compact number formatting for coordinates."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return s if s != "-0" else "0"


def rrect(x, y, w, h, r, fill, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" '
            f'fill="{fill}" {extra}/>')


def gold_frame(x, y, w, h, r, t, inner="url(#plum)", inner_extra=""):
    """Gold bevelled frame: dark rim, gold gradient band of width t, a shine line on its top
    half, a dark groove, then the inside filled with `inner` ("none" keeps it open)."""
    out = [
        rrect(x, y, w, h, r, "url(#gold)", f'stroke="{GOLD_DARK}" stroke-width="{f(max(0.6, t*0.18))}"'),
        rrect(x + t*0.3, y + t*0.3, w - t*0.6, h - t*0.6, max(0, r - t*0.3), "none",
              f'stroke="{GOLD_SHINE}" stroke-opacity="0.7" stroke-width="{f(max(0.4, t*0.14))}"'),
    ]
    ix, iy, iw, ih, ir = x + t, y + t, w - 2*t, h - 2*t, max(0, r - t)
    if inner != "none":
        out.append(rrect(ix, iy, iw, ih, ir, inner, inner_extra))
    out.append(rrect(ix, iy, iw, ih, ir, "none",
                     f'stroke="#3a2005" stroke-width="{f(max(0.6, t*0.22))}"'))
    return "\n".join(out)


def gloss(x, y, w, h, r, opacity=0.5):
    """Glassy highlight over the top half of a box."""
    return rrect(x + w*0.04, y + h*0.06, w*0.92, h*0.45, r*0.8, "url(#gloss)",
                 f'opacity="{opacity}"')


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2*n):
        a = math.radians(rot + i*180/n)
        rr = ro if i % 2 == 0 else ri
        pts.append(f"{f(cx + rr*math.cos(a))},{f(cy + rr*math.sin(a))}")
    return " ".join(pts)


def star(cx, cy, ro, ri, fill, n=5, extra="", rot=-90):
    return f'<polygon points="{star_points(cx, cy, ro, ri, n, rot)}" fill="{fill}" {extra}/>'


def sparkle(cx, cy, s, color="#ffffff", opacity=1.0):
    """Four-pointed twinkle."""
    p = (f"M{f(cx)},{f(cy-s)} Q{f(cx+s*0.12)},{f(cy-s*0.12)} {f(cx+s)},{f(cy)} "
         f"Q{f(cx+s*0.12)},{f(cy+s*0.12)} {f(cx)},{f(cy+s)} Q{f(cx-s*0.12)},{f(cy+s*0.12)} "
         f"{f(cx-s)},{f(cy)} Q{f(cx-s*0.12)},{f(cy-s*0.12)} {f(cx)},{f(cy-s)}Z")
    return f'<path d="{p}" fill="{color}" opacity="{f(opacity)}"/>'


def glow(cx, cy, r, grad="warmglow", opacity=1.0):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="url(#{grad})" opacity="{f(opacity)}"/>'


def bulbs_on_rrect(x, y, w, h, r, spacing, size, alt=True):
    """Marquee light bulbs along a rounded rectangle's outline, alternating gold and pink."""
    # sample the outline
    pts = []
    straight = [(x + r, y, x + w - r, y), (x + w, y + r, x + w, y + h - r),
                (x + w - r, y + h, x + r, y + h), (x, y + h - r, x, y + r)]
    per = 2*(w - 2*r) + 2*(h - 2*r) + 2*math.pi*r
    n = max(4, int(per / spacing))
    step = per / n
    segs = []
    for i, (x1, y1, x2, y2) in enumerate(straight):
        segs.append(("l", x1, y1, x2, y2))
        cxs = [(x + w - r, y + r), (x + w - r, y + h - r), (x + r, y + h - r), (x + r, y + r)]
        a0 = [-90, 0, 90, 180][i]
        segs.append(("a", cxs[i][0], cxs[i][1], a0, a0 + 90))
    lengths = [math.hypot(s[3]-s[1], s[4]-s[2]) if s[0] == "l" else math.pi*r/2 for s in segs]
    d = step/2
    out = []
    k = 0
    for _ in range(n):
        acc = 0
        for s, L in zip(segs, lengths):
            if d <= acc + L or s is segs[-1]:
                t = (d - acc)/L if L else 0
                if s[0] == "l":
                    px, py = s[1] + (s[3]-s[1])*t, s[2] + (s[4]-s[2])*t
                else:
                    a = math.radians(s[3] + (s[4]-s[3])*t)
                    px, py = s[1] + r*math.cos(a), s[2] + r*math.sin(a)
                break
            acc += L
        grad = "pinkbulb" if (alt and k % 2) else "bulb"
        out.append(f'<circle cx="{f(px)}" cy="{f(py)}" r="{f(size)}" fill="url(#{grad})" '
                   f'stroke="{GOLD_DARK}" stroke-width="{f(size*0.25)}"/>')
        d += step
        k += 1
    return "\n".join(out)


def bulbs_on_circle(cx, cy, r, n, size, phase=0.0):
    out = []
    for i in range(n):
        a = math.radians(phase + i*360/n)
        grad = "pinkbulb" if i % 2 else "bulb"
        out.append(f'<circle cx="{f(cx + r*math.cos(a))}" cy="{f(cy + r*math.sin(a))}" '
                   f'r="{f(size)}" fill="url(#{grad})" stroke="{GOLD_DARK}" '
                   f'stroke-width="{f(size*0.25)}"/>')
    return "\n".join(out)


def text(x, y, s, size, fill, family=FONT_DISPLAY, anchor="middle", weight="normal",
         stroke=None, sw=0, extra=""):
    """Text; with a stroke, the outline is a separate copy beneath so the face keeps its weight."""
    if family == FONT_DISPLAY and weight == "normal":
        weight = "bold"
    base = (f'x="{f(x)}" y="{f(y)}" font-family="{family}" font-size="{f(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}" {extra}')
    out = ""
    if stroke:
        out = (f'<text {base} fill="{stroke}" stroke="{stroke}" stroke-width="{f(sw*2)}" '
               f'stroke-linejoin="round">{s}</text>')
    return out + f'<text {base} fill="{fill}">{s}</text>'


def glow_ellipse(cx, cy, rx, ry, grad="warmglow", opacity=1.0):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="url(#{grad})" '
            f'opacity="{f(opacity)}"/>')


def gold_text(x, y, s, size, family=FONT_DISPLAY, outline=PLUM_DEEP, ow=None, glow_color=MAGENTA,
              weight="normal", letter=0):
    """Casino title lettering: soft magenta glow, dark outline, gold gradient face, shine."""
    ow = size*0.09 if ow is None else ow
    if family == FONT_DISPLAY and weight == "normal":
        weight = "bold"
    ls = f'letter-spacing="{f(letter)}"' if letter else ""
    base = (f'x="{f(x)}" y="{f(y)}" font-family="{family}" font-size="{f(size)}" '
            f'font-weight="{weight}" text-anchor="middle" {ls}')
    return "\n".join([
        f'<text {base} fill="{glow_color}" stroke="{glow_color}" stroke-width="{f(ow*3)}" '
        f'stroke-linejoin="round" filter="url(#soft4)" opacity="0.8">{s}</text>',
        f'<text {base} fill="{outline}" stroke="{outline}" stroke-width="{f(ow*2)}" '
        f'stroke-linejoin="round">{s}</text>',
        f'<text {base} fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="{f(ow*0.35)}">{s}</text>',
    ])


def rrect_d(x, y, w, h, r):
    """Path data of a rounded rectangle (for rings cut with fill-rule evenodd)."""
    return (f"M{f(x + r)},{f(y)} H{f(x + w - r)} A{f(r)},{f(r)} 0 0 1 {f(x + w)},{f(y + r)} "
            f"V{f(y + h - r)} A{f(r)},{f(r)} 0 0 1 {f(x + w - r)},{f(y + h)} H{f(x + r)} "
            f"A{f(r)},{f(r)} 0 0 1 {f(x)},{f(y + h - r)} V{f(y + r)} A{f(r)},{f(r)} 0 0 1 {f(x + r)},{f(y)} Z")


def gold_ring(x, y, w, h, r, t):
    """A gold bevelled frame whose inside stays open (for translucent or see-through middles)."""
    ri = max(0.1, r - t)
    d = rrect_d(x, y, w, h, r) + " " + rrect_d(x + t, y + t, w - 2*t, h - 2*t, ri)
    return "\n".join([
        f'<path d="{d}" fill="url(#gold)" fill-rule="evenodd" stroke="{GOLD_DARK}" stroke-width="{f(max(0.6, t*0.18))}"/>',
        rrect(x + t*0.3, y + t*0.3, w - t*0.6, h - t*0.6, max(0, r - t*0.3), "none",
              f'stroke="{GOLD_SHINE}" stroke-opacity="0.7" stroke-width="{f(max(0.4, t*0.14))}"'),
        rrect(x + t, y + t, w - 2*t, h - 2*t, ri, "none", f'stroke="#3a2005" stroke-width="{f(max(0.6, t*0.22))}"'),
    ])
