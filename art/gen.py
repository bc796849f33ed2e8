#!/usr/bin/env python3
"""Writes the generated SVG sources of art/ (one per picture) and images/luckyodds_frames.json.

Run by scripts/render-art before rendering; the SVGs it writes are committed alongside it.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import *  # noqa: E402
from symbols import SYMBOLS, SYMBOL_DEFS, CELL_W, CELL_H, symbol_at, mini_wheel, crown, diamond  # noqa: E402

ART = os.path.dirname(os.path.abspath(__file__))
PICTURES = {}


def picture(name):
    def register(fn):
        PICTURES[name] = fn
        return fn
    return register


# ---------------------------------------------------------------- boosts

@picture("gold_frame")
def gold_frame_png():
    w, h = 114, 30
    return svg(w, h, gold_frame(0.5, 0.5, w - 1, h - 1, 14.5, 3.2, inner="url(#plumdark)")
               + rrect(4, 4, w - 8, 8, 5, "#ffffff", 'opacity="0.06"'))


@picture("gold_frame_bar")
def gold_frame_bar_png():
    # the level bar: stretched sideways by the game, so it has no rounded ends
    w, h = 108, 24
    return svg(w, h, "\n".join([
        f'<rect width="{w}" height="{h}" fill="url(#magenta)"/>',
        f'<rect y="2" width="{w}" height="8" fill="#ffffff" opacity="0.35"/>',
        f'<rect y="{h-3}" width="{w}" height="3" fill="#5a0838" opacity="0.7"/>',
    ]))


def coin(cx, cy, r, mark="$"):
    """A gold coin seen face on."""
    return "\n".join([
        f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="url(#golddiag)" stroke="{GOLD_DARK}" stroke-width="{f(r*0.1)}"/>',
        f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r*0.74)}" fill="url(#goldrev)" stroke="#a8731a" stroke-width="{f(r*0.06)}"/>',
        star(cx, cy, r*0.5, r*0.22, GOLD_SHINE, extra=f'stroke="{GOLD_DARK}" stroke-width="{f(r*0.06)}"') if mark == "*" else
        text(cx, cy + r*0.36, mark, r*1.05, GOLD_LIGHT, family=FONT_TEXT, weight="900",
             stroke=GOLD_DARK, sw=r*0.1),
    ])


@picture("tinywin")
def tinywin_png():
    # double payouts: two stacked coins and a magenta "2x" tag
    w, h = 26, 19
    return svg(w, h, "\n".join([
        coin(8.5, 10.5, 7.3, "*"),
        coin(13, 9, 7.3, "*"),
        rrect(12.5, 8.5, 13, 10, 4, "url(#magenta)", f'stroke="{GOLD_LIGHT}" stroke-width="0.9"'),
        text(19, 16.4, "2X", 9.6, "#ffffff", stroke=INK, sw=1.2),
    ]))


def clover(cx, cy, s):
    leaves = []
    for a in (0, 90, 180, 270):
        leaves.append(
            f'<path d="M0,0 C{f(-s*0.9)},{f(-s*0.35)} {f(-s*0.75)},{f(-s*1.15)} 0,{f(-s*0.7)} '
            f'C{f(s*0.75)},{f(-s*1.15)} {f(s*0.9)},{f(-s*0.35)} 0,0 Z" '
            f'transform="translate({f(cx)} {f(cy)}) rotate({a + 45})" fill="url(#golddiag)" '
            f'stroke="{GOLD_DARK}" stroke-width="{f(s*0.09)}" stroke-linejoin="round"/>')
    stem = (f'<path d="M{f(cx)},{f(cy)} C{f(cx+s*0.2)},{f(cy+s*0.6)} {f(cx+s*0.5)},{f(cy+s*0.8)} '
            f'{f(cx+s*0.75)},{f(cy+s*0.95)}" fill="none" stroke="{GOLD_DARK}" stroke-width="{f(s*0.28)}" stroke-linecap="round"/>'
            f'<path d="M{f(cx)},{f(cy)} C{f(cx+s*0.2)},{f(cy+s*0.6)} {f(cx+s*0.5)},{f(cy+s*0.8)} '
            f'{f(cx+s*0.75)},{f(cy+s*0.95)}" fill="none" stroke="{GOLD}" stroke-width="{f(s*0.14)}" stroke-linecap="round"/>')
    return stem + "\n".join(leaves) + f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(s*0.13)}" fill="{MAGENTA}"/>'


@picture("lucky")
def lucky_png():
    w, h = 26, 19
    return svg(w, h, "\n".join([
        glow(13, 9.5, 11, "pinkglow", 0.6),
        clover(12.5, 8.6, 7.4),
        sparkle(22.5, 4, 2.6, GOLD_SHINE),
        sparkle(3.5, 15, 1.8, GOLD_SHINE),
    ]))


# ---------------------------------------------------------------- night backdrops

def night_sky(w, h, seed, lights=40, skyline=True):
    rnd = random.Random(seed)
    parts = [f'<rect width="{w}" height="{h}" fill="url(#sky)"/>']
    # soft bokeh lights of the strip
    for _ in range(lights):
        x = rnd.uniform(0, w)
        y = rnd.uniform(h*0.15, h*0.95)
        r = rnd.uniform(h*0.02, h*0.07)
        g = rnd.choice(["warmglow", "pinkglow", "warmglow", "violetglow"])
        parts.append(glow(x, y, r, g, rnd.uniform(0.25, 0.6)))
    for _ in range(lights // 2):
        parts.append(sparkle(rnd.uniform(0, w), rnd.uniform(0, h*0.45), rnd.uniform(1, 2.6),
                             GOLD_SHINE, rnd.uniform(0.4, 0.9)))
    if skyline:
        x = -5
        path = [f"M-5,{h}"]
        while x < w + 5:
            bw = rnd.uniform(w*0.03, w*0.08)
            bh = rnd.uniform(h*0.08, h*0.3)
            path.append(f"L{f(x)},{f(h - bh)} L{f(x + bw)},{f(h - bh)}")
            x += bw
        path.append(f"L{f(w+5)},{h} Z")
        parts.append(f'<path d="{" ".join(path)}" fill="{PLUM_NIGHT}" opacity="0.85"/>')
        for _ in range(int(w/6)):
            wx = rnd.uniform(0, w)
            wy = rnd.uniform(h*0.78, h*0.98)
            parts.append(f'<rect x="{f(wx)}" y="{f(wy)}" width="1.6" height="1.6" fill="{rnd.choice([GOLD_LIGHT, AMBER, HOT_PINK])}" opacity="{f(rnd.uniform(0.35, 0.9))}"/>')
    parts.append(f'<rect width="{w}" height="{h}" fill="url(#vignette)"/>')
    return "\n".join(parts)


SKY_DEFS = f"""
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="{PLUM_NIGHT}"/>
  <stop offset="0.45" stop-color="{PLUM}"/>
  <stop offset="0.8" stop-color="#5a1a6e"/>
  <stop offset="1" stop-color="#7a2360"/>
</linearGradient>
<radialGradient id="violetglow" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#c89bff" stop-opacity="0.7"/>
  <stop offset="1" stop-color="#7a2fa8" stop-opacity="0"/>
</radialGradient>
<radialGradient id="vignette" cx="0.5" cy="0.45" r="0.75">
  <stop offset="0.6" stop-color="#000000" stop-opacity="0"/>
  <stop offset="1" stop-color="#000000" stop-opacity="0.55"/>
</radialGradient>
"""


@picture("background")
def background():
    w, h = 569, 320
    body = night_sky(w, h, 11, lights=55)
    # a pair of gold arcs framing the scene, like a casino marquee ceiling
    body += (f'<path d="M-20,40 Q{w/2},-30 {w+20},40" fill="none" stroke="url(#gold)" stroke-width="3" opacity="0.5"/>'
             f'<path d="M-20,52 Q{w/2},-18 {w+20},52" fill="none" stroke="{MAGENTA}" stroke-width="1.5" opacity="0.45"/>')
    return svg(w, h, body, SKY_DEFS)


def pill_button(w, h, face, pressed=False, r=None):
    r = h/2 - 1 if r is None else r
    t = max(2.5, h*0.09)
    parts = [gold_frame(1, 1, w - 2, h - 2, r, t, inner=face)]
    if not pressed:
        parts.append(gloss(1 + t, 1 + t, w - 2 - 2*t, h - 2 - 2*t, r - t, 0.55))
    else:
        parts.append(rrect(1 + t, 1 + t, w - 2 - 2*t, h - 2 - 2*t, r - t, "#000000", 'opacity="0.28"'))
    return "\n".join(parts)


def panel(w, h, r=None, t=None, corners=True):
    r = min(w, h)*0.07 if r is None else r
    t = max(3, min(w, h)*0.025) if t is None else t
    parts = [gold_frame(1, 1, w - 2, h - 2, r, t, inner="url(#plum)")]
    parts.append(rrect(1 + t*2, 1 + t*2, w - 2 - 4*t, h - 2 - 4*t, max(0, r - 2*t), "none",
                       f'stroke="{MAGENTA}" stroke-opacity="0.55" stroke-width="1"'))
    parts.append(f'<ellipse cx="{w/2}" cy="{h*0.1}" rx="{w*0.45}" ry="{h*0.2}" fill="url(#pinkglow)" opacity="0.35"/>')
    if corners:
        for cx, cy in [(t*2.6, t*2.6), (w - t*2.6, t*2.6), (t*2.6, h - t*2.6), (w - t*2.6, h - t*2.6)]:
            parts.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(t*0.8)}" fill="url(#goldball)" stroke="{GOLD_DARK}" stroke-width="0.6"/>')
    return "\n".join(parts)


# ---------------------------------------------------------------- symbol sheet

SHEET_W, SHEET_H = 1967, 410
SHEET_COLS_X = [6 + i*245 for i in range(8)]
SHEET_ROWS_Y = [7, 141, 275]
REEL_ORDER = ["DDs", "bar1", "bar2", "bar3", "bonus", "cherries", "seven", "ZEL"]
REEL_FRAMES = [("DDs", 12, 14), ("bar1", 15, 18), ("bar2", 19, 22), ("bar3", 23, 26),
               ("bonus", 27, 27), ("cherries", 28, 35), ("seven", 36, 40), ("ZEL", 41, 41)]


def framed_variant(name):
    """Frames 1-8: each symbol lit up on a gold-rimmed plum tile (a winning-cell look)."""
    return "\n".join([
        gold_frame(3, 3, CELL_W - 6, CELL_H - 6, 16, 5, inner="url(#plum)"),
        f'<ellipse cx="120" cy="63" rx="100" ry="52" fill="url(#pinkglow)" opacity="0.6"/>',
        f'<g transform="translate(20 10.6) scale(0.8333)">{SYMBOLS[name]()}</g>',
    ])


def sheet_extras():
    blank = gold_frame(3, 3, CELL_W - 6, CELL_H - 6, 16, 5, inner="url(#plum)")
    clover_tile = "\n".join([glow_ellipse(120, 63, 100, 60, "pinkglow", 0.6), clover(120, 58, 48)])
    coin_tile = "\n".join([glow_ellipse(120, 63, 100, 60, "warmglow", 0.6), coin(120, 63, 50, "$")])
    return [blank, clover_tile, coin_tile]


@picture("luckyodds")
def luckyodds():
    body = []
    frames = []
    rects = {}
    for i, name in enumerate(REEL_ORDER):
        x, y = SHEET_COLS_X[i], SHEET_ROWS_Y[0]
        rects[name] = (x, y)
        body.append(symbol_at(name, x, y))
    extra_art = [framed_variant(n) for n in REEL_ORDER] + sheet_extras()
    for k, art in enumerate(extra_art):  # frames 1 to 11
        row, col = (1, k) if k < 8 else (2, k - 8 + 2)
        x, y = SHEET_COLS_X[col], SHEET_ROWS_Y[row]
        body.append(f'<g transform="translate({x} {y})">{art}</g>')
        frames.append({"frame": k + 1, "x": x, "y": y, "width": CELL_W, "height": CELL_H})
    for name, a, b in REEL_FRAMES:
        x, y = rects[name]
        for fr in range(a, b + 1):
            frames.append({"frame": fr, "reel": name, "x": x, "y": y, "width": CELL_W, "height": CELL_H})
    frames.sort(key=lambda e: e["frame"])
    with open(os.path.join(ART, "..", "images", "luckyodds_frames.json"), "w") as fh:
        fh.write("[\n" + ",\n".join("  " + json.dumps(e) for e in frames) + "\n]\n")
    return svg(SHEET_W, SHEET_H, "\n".join(body), SYMBOL_DEFS)


@picture("luckyoddsblur")
def luckyoddsblur():
    """The reel symbols of the sheet, in the same places, smeared up and down as a spinning
    reel shows them: the blur strips draw from it with the sheet's own frame table."""
    motion = ('<filter id="motion" x="-0.02" y="-0.25" width="1.04" height="1.5">'
              '<feGaussianBlur in="SourceGraphic" stdDeviation="0.5 10"/></filter>'
              + "".join(f'<clipPath id="cell{i}"><rect x="{SHEET_COLS_X[i]}" y="{SHEET_ROWS_Y[0] - 3}" '
                        f'width="{CELL_W}" height="{CELL_H + 6}"/></clipPath>' for i in range(len(REEL_ORDER))))
    body = []
    for i, name in enumerate(REEL_ORDER):
        x, y = SHEET_COLS_X[i], SHEET_ROWS_Y[0]
        # a faint trail above and below the smeared symbol, as the reel moves on
        trail = "".join(f'<g opacity="{o}">{symbol_at(name, x, y + dy)}</g>' for dy, o in ((-18, 0.35), (18, 0.35)))
        body.append(f'<g clip-path="url(#cell{i})"><g filter="url(#motion)" opacity="0.92">'
                    f'{trail}{symbol_at(name, x, y)}</g></g>')
    return svg(SHEET_W, SHEET_H, "\n".join(body), SYMBOL_DEFS + motion)


# ---------------------------------------------------------------- small parts

@picture("coin2")
def coin2():
    return svg(24, 24, coin(12, 12, 11, "$"))


@picture("coinsheet")
def coinsheet():
    # ten frames of a coin turning about its vertical axis, 46 x 46 each
    body = []
    for i in range(10):
        cx, cy, r = 23 + 46*i, 23, 20
        sx = max(0.1, abs(math.cos(math.radians(i*36))))
        edge = 3.5*math.sin(math.radians(i*36))
        body.append(f'<g transform="translate({f(cx)} {cy}) scale({f(sx)} 1)">'
                    f'<ellipse cx="{f(edge/sx if sx > 0.15 else 0)}" cy="0" rx="{r}" ry="{r}" fill="{GOLD_DARK}"/>'
                    f'{coin(0, 0, r, "$")}</g>')
        body.append(sparkle(cx - 9*sx, cy - 10, 3 if i % 5 == 0 else 1.5, "#ffffff", 0.9))
    return svg(460, 46, "\n".join(body))


@picture("digitalscreen")
def digitalscreen():
    w, h = 90, 24
    grid = "".join(f'<rect x="4" y="{y}" width="{w-8}" height="0.5" fill="#ffffff" opacity="0.04"/>'
                   for y in range(5, h - 3, 2))
    return svg(w, h, gold_frame(0.5, 0.5, w - 1, h - 1, 5, 2.2, inner="#0c0312") + grid
               + rrect(3, 3, w - 6, 6, 3, "#ffffff", 'opacity="0.07"'))


@picture("payline4")
def payline4():
    w, h = 18, 17
    return svg(w, h, "\n".join([
        rrect(0.5, 0.5, w - 1, h - 1, 4.5, "url(#gold)", f'stroke="{GOLD_DARK}" stroke-width="0.8"'),
        rrect(2.5, 2.5, w - 5, h - 5, 3, "url(#magenta)", 'stroke="#4a0830" stroke-width="0.6"'),
        rrect(3.5, 3.2, w - 7, 4.5, 2, "#ffffff", 'opacity="0.45"'),
    ]))


def label_button(w, h, face, label, pressed=False, size=None, icon=""):
    size = h*0.56 if size is None else size
    dy = 1 if pressed else 0
    parts = [pill_button(w, h, face, pressed, r=h*0.32)]
    if icon:
        parts.append(icon)
    parts.append(text(w/2, h/2 + size*0.36 + dy, label, size, "#ffffff" if not pressed else "#f2dcff",
                      stroke=INK, sw=1.2, extra='letter-spacing="1"'))
    return "\n".join(parts)


def cover(w, h, r):
    """Dark cover laid over a disabled button."""
    return rrect(1, 1, w - 2, h - 2, r, "#0a0310", 'opacity="0.62"')


BW, BH = 76, 34
for name, face, face_dn, label in [("payline2", "url(#violet)", "#4b1a6e", "LINES"),
                                   ("store", "url(#violet)", "#4b1a6e", "STORE"),
                                   ("betmax2", "url(#magenta)", "url(#magentadown)", "BET MAX")]:
    PICTURES[name] = (lambda face=face, label=label: svg(BW, BH, label_button(BW, BH, face, label, size=19)))
PICTURES["payline2dim"] = lambda: svg(BW, BH, label_button(BW, BH, "#4b1a6e", "LINES", True, size=19))
PICTURES["storedim"] = lambda: svg(BW, BH, label_button(BW, BH, "#4b1a6e", "STORE", True, size=19))
PICTURES["betmax2dim"] = lambda: svg(BW, BH, label_button(BW, BH, "url(#magentadown)", "BET MAX", True, size=19))
for name in ("payline1off", "storeblack", "betmaxblack3"):
    PICTURES[name] = lambda: svg(BW, BH, cover(BW, BH, BH*0.32))


def gear(cx, cy, r, fill="url(#gold)"):
    teeth = []
    for i in range(8):
        teeth.append(f'<rect x="{f(cx - r*0.2)}" y="{f(cy - r)}" width="{f(r*0.4)}" height="{f(r*0.45)}" rx="{f(r*0.06)}" '
                     f'transform="rotate({i*45} {f(cx)} {f(cy)})" fill="{fill}" stroke="{GOLD_DARK}" stroke-width="{f(r*0.06)}"/>')
    return "\n".join(teeth + [
        f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r*0.72)}" fill="{fill}" stroke="{GOLD_DARK}" stroke-width="{f(r*0.07)}"/>',
        f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r*0.3)}" fill="{PLUM_DEEP}" stroke="{GOLD_DARK}" stroke-width="{f(r*0.06)}"/>',
    ])


def options_button(pressed):
    w, h = 40, BH
    return svg(w, h, pill_button(w, h, "url(#violet)" if not pressed else "#4b1a6e", pressed, r=h*0.32)
               + gear(w/2, h/2 + (1 if pressed else 0), 10.5))


PICTURES["options2"] = lambda: options_button(False)
PICTURES["options2dim"] = lambda: options_button(True)


def circle_button(d, face, pressed=False, rim=None):
    c = d/2
    rim = d*0.1 if rim is None else rim
    parts = [f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(c - 0.5)}" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="{f(max(0.6, rim*0.18))}"/>',
             f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(c - rim*0.35)}" fill="none" stroke="{GOLD_SHINE}" stroke-opacity="0.7" stroke-width="{f(rim*0.14)}"/>',
             f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(c - rim)}" fill="{face}" stroke="#3a2005" stroke-width="{f(rim*0.2)}"/>']
    if not pressed:
        parts.append(f'<ellipse cx="{f(c)}" cy="{f(c - (c - rim)*0.45)}" rx="{f((c - rim)*0.72)}" ry="{f((c - rim)*0.42)}" fill="url(#gloss)" opacity="0.6"/>')
    else:
        parts.append(f'<circle cx="{f(c)}" cy="{f(c)}" r="{f(c - rim)}" fill="#000000" opacity="0.25"/>')
    return "\n".join(parts)


def round_spin(pressed):
    d = 58
    body = [circle_button(d, "url(#magenta)" if not pressed else "url(#magentadown)", pressed, rim=6)]
    dy = 1 if pressed else 0
    body.append(text(29, 36.5 + dy, "SPIN", 20, "#ffffff" if not pressed else "#f2dcff", stroke=INK, sw=1.3,
                     extra='letter-spacing="1"'))
    return svg(d, d, "\n".join(body))


PICTURES["round1"] = lambda: round_spin(False)
PICTURES["round2"] = lambda: round_spin(True)


@picture("back")
def back():
    d = 40
    arrow = (f'<path d="M24,11 L13,20 L24,29" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="M24,11 L13,20 L24,29" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(d, d, circle_button(d, "url(#violet)", rim=4) + arrow)


def close_button(pressed):
    d = 40
    dy = 0.8 if pressed else 0
    x = (f'<path d="M14,{f(14+dy)} L26,{f(26+dy)} M26,{f(14+dy)} L14,{f(26+dy)}" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
         f'<path d="M14,{f(14+dy)} L26,{f(26+dy)} M26,{f(14+dy)} L14,{f(26+dy)}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
    return svg(d, d, circle_button(d, "url(#magenta)" if not pressed else "url(#magentadown)", pressed, rim=4) + x)


PICTURES["close"] = lambda: close_button(False)
PICTURES["close_press"] = lambda: close_button(True)


def setting_button(pressed):
    d = 26
    return svg(d, d, circle_button(d, "url(#violet)" if not pressed else "#4b1a6e", pressed, rim=2.6)
               + gear(13, 13 + (0.6 if pressed else 0), 7.2))


PICTURES["setting"] = lambda: setting_button(False)
PICTURES["settingpress"] = lambda: setting_button(True)


def share_icon(glyph, face, pressed):
    """A round gold-rimmed button of the options' Share/Invite row with a white glyph; the
    glyph is drawn twice, dark and wide under white, like the close and back arrows."""
    d = 40
    dy = 0.8 if pressed else 0
    shape = glyph(dy)
    return svg(d, d, circle_button(d, face if not pressed else "#4b1a6e", pressed, rim=4)
               + shape.replace("COLOUR", INK).replace("WIDTH", "3.2") + shape.replace("COLOUR", "#ffffff").replace("WIDTH", "0"))


def facebook_glyph(dy):
    return (f'<path transform="translate(0 {f(dy)})" d="M21.6,31 L21.6,21 L25,21 L25.5,17.2 L21.6,17.2 L21.6,14.9 '
            'C21.6,13.8 21.9,13.1 23.5,13.1 L25.6,13.1 L25.6,9.7 C25.2,9.6 24,9.5 22.7,9.5 '
            'C19.8,9.5 17.8,11.3 17.8,14.5 L17.8,17.2 L14.5,17.2 L14.5,21 L17.8,21 L17.8,31 Z" '
            'fill="#ffffff" stroke="COLOUR" stroke-width="WIDTH" stroke-linejoin="round" paint-order="stroke"/>')


def sms_glyph(dy):
    bubble = (f'<path transform="translate(0 {f(dy)})" d="M12,11 L28,11 Q31,11 31,14 L31,22 Q31,25 28,25 L19,25 '
              'L14,29.5 L15,25 L12,25 Q9,25 9,22 L9,14 Q9,11 12,11 Z" fill="#ffffff" stroke="COLOUR" '
              'stroke-width="WIDTH" stroke-linejoin="round" paint-order="stroke"/>')
    dots = "".join(f'<circle cx="{x}" cy="{f(18 + dy)}" r="1.7" fill="{PURPLE}"/>' for x in (15, 20, 25))
    return bubble + dots


def mail_glyph(dy):
    return (f'<g transform="translate(0 {f(dy)})"><rect x="9" y="12.5" width="22" height="15" rx="2" fill="#ffffff" '
            'stroke="COLOUR" stroke-width="WIDTH" paint-order="stroke"/>'
            f'<path d="M10,13.8 L20,21.5 L30,13.8" fill="none" stroke="{PURPLE}" stroke-width="1.8" '
            'stroke-linejoin="round"/></g>')


PICTURES["sharefb"] = lambda: share_icon(facebook_glyph, "#3b5bb5", False)
PICTURES["sharefbpress"] = lambda: share_icon(facebook_glyph, "#3b5bb5", True)
PICTURES["sharesms"] = lambda: share_icon(sms_glyph, "url(#violet)", False)
PICTURES["sharesmspress"] = lambda: share_icon(sms_glyph, "url(#violet)", True)
PICTURES["sharemail"] = lambda: share_icon(mail_glyph, "url(#violet)", False)
PICTURES["sharemailpress"] = lambda: share_icon(mail_glyph, "url(#violet)", True)


@picture("transbut1")
def transbut1():
    w, h = 193, 40
    return svg(w, h, rrect(3, 3, w - 6, h - 6, 10, PLUM_DEEP, 'opacity="0.72"')
               + gloss(4, 4, w - 8, h - 8, 9, 0.25) + gold_ring(1, 1, w - 2, h - 2, 12, 3))


# ---------------------------------------------------------------- social buttons

FB_BLUE = "#3b5998"
TW_BLUE = "#1d9bf0"


def f_glyph(x, y, s, color="#ffffff"):
    # a lower-case f drawn with strokes, s = height
    return (f'<path d="M{f(x + s*0.62)},{f(y + s*0.08)} C{f(x + s*0.32)},{f(y)} {f(x + s*0.3)},{f(y + s*0.2)} '
            f'{f(x + s*0.3)},{f(y + s*0.36)} L{f(x + s*0.3)},{f(y + s)} M{f(x + s*0.1)},{f(y + s*0.45)} '
            f'L{f(x + s*0.6)},{f(y + s*0.45)}" fill="none" stroke="{color}" stroke-width="{f(s*0.17)}" stroke-linecap="butt"/>')


def bird(cx, cy, s, color="#ffffff"):
    # a small stylised songbird, s = width
    p = (f"M{f(cx - s*0.5)},{f(cy + s*0.05)} C{f(cx - s*0.3)},{f(cy + s*0.35)} {f(cx + s*0.2)},{f(cy + s*0.35)} "
         f"{f(cx + s*0.32)},{f(cy - s*0.12)} L{f(cx + s*0.5)},{f(cy - s*0.2)} L{f(cx + s*0.34)},{f(cy - s*0.26)} "
         f"C{f(cx + s*0.26)},{f(cy - s*0.4)} {f(cx + s*0.06)},{f(cy - s*0.38)} {f(cx + s*0.04)},{f(cy - s*0.18)} "
         f"C{f(cx - s*0.14)},{f(cy - s*0.2)} {f(cx - s*0.36)},{f(cy - s*0.3)} {f(cx - s*0.44)},{f(cy - s*0.38)} "
         f"C{f(cx - s*0.46)},{f(cy - s*0.2)} {f(cx - s*0.36)},{f(cy - s*0.08)} {f(cx - s*0.3)},{f(cy - s*0.05)} "
         f"C{f(cx - s*0.38)},{f(cy)} {f(cx - s*0.44)},{f(cy + s*0.03)} {f(cx - s*0.5)},{f(cy + s*0.05)} Z")
    return f'<path d="{p}" fill="{color}"/>'


def social_button(w, h, color, glyph, label, pressed, size):
    dark = "#000000"
    parts = [rrect(0.5, 0.5, w - 1, h - 1, h*0.22, color, f'stroke="{GOLD_DARK if False else "#0d1a3a"}" stroke-width="1"')]
    if not pressed:
        parts.append(rrect(2, 1.5, w - 4, h*0.45, h*0.18, "#ffffff", 'opacity="0.18"'))
    else:
        parts.append(rrect(0.5, 0.5, w - 1, h - 1, h*0.22, dark, 'opacity="0.25"'))
    parts.append(glyph)
    parts.append(f'<line x1="{f(h*1.05)}" y1="{f(h*0.2)}" x2="{f(h*1.05)}" y2="{f(h*0.8)}" stroke="#ffffff" stroke-opacity="0.35" stroke-width="1"/>')
    parts.append(text((h*1.05 + w)/2, h/2 + size*0.36 + (0.6 if pressed else 0), label, size, "#ffffff",
                      family=FONT_TEXT, weight="900"))
    return "\n".join(parts)


PICTURES["face1"] = lambda: svg(138, 27, social_button(138, 27, FB_BLUE, f_glyph(6, 5, 19), "SHARE", False, 12))
PICTURES["face2"] = lambda: svg(138, 27, social_button(138, 27, FB_BLUE, f_glyph(6, 5.6, 19), "SHARE", True, 12))
PICTURES["fbs1"] = lambda: svg(100, 32, social_button(100, 32, FB_BLUE, f_glyph(8, 6, 22), "SHARE", False, 13))
PICTURES["fbs2"] = lambda: svg(100, 32, social_button(100, 32, FB_BLUE, f_glyph(8, 6.6, 22), "SHARE", True, 13))
PICTURES["tw1"] = lambda: svg(100, 32, social_button(100, 32, TW_BLUE, bird(17, 17, 22), "TWEET", False, 13))
PICTURES["tw2"] = lambda: svg(100, 32, social_button(100, 32, TW_BLUE, bird(17, 17.6, 22), "TWEET", True, 13))


# ---------------------------------------------------------------- titles and banners

@picture("luckytitle")
def luckytitle():
    w, h = 200, 58
    body = [f'<ellipse cx="100" cy="31" rx="98" ry="26" fill="url(#pinkglow)" opacity="0.7"/>',
            gold_text(100, 45, "FENNIGOLD", 44, letter=1.5),
            sparkle(14, 12, 6), sparkle(186, 14, 5), sparkle(176, 50, 3.5), star(22, 47, 4, 1.8, GOLD_LIGHT)]
    return svg(w, h, "\n".join(body))


@picture("lvup")
def lvup():
    w, h = 160, 44
    return svg(w, h, "\n".join([
        f'<ellipse cx="80" cy="23" rx="78" ry="20" fill="url(#pinkglow)" opacity="0.6"/>',
        gold_text(80, 36, "LEVEL UP!", 34, letter=1),
        sparkle(8, 10, 5), sparkle(152, 34, 4)]))


def banner(w, h, label, size, ribbon=True, seed=1):
    rnd = random.Random(seed)
    parts = [f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w*0.5}" ry="{h*0.5}" fill="url(#pinkglow)" opacity="0.8"/>']
    if ribbon:
        ph = h*0.8
        py = (h - ph)/2
        # ribbon tails
        for sgn in (-1, 1):
            x0 = w/2 + sgn*(w*0.42)
            x1 = w/2 + sgn*(w*0.5 - 2)
            parts.append(f'<path d="M{f(x0)},{f(py + ph*0.2)} L{f(x1)},{f(py + ph*0.2)} L{f(x1 - sgn*h*0.12)},{f(py + ph*0.6)} '
                         f'L{f(x1)},{f(py + ph)} L{f(x0)},{f(py + ph)} Z" fill="#8a0f57" stroke="{GOLD}" stroke-width="2"/>')
        parts.append(gold_frame(w*0.07, py, w*0.86, ph, ph*0.3, max(3, h*0.045), inner="url(#magenta)"))
        parts.append(gloss(w*0.07 + 4, py + 4, w*0.86 - 8, ph - 8, ph*0.25, 0.35))
        parts.append(bulbs_on_rrect(w*0.07 + h*0.045*0.5, py + h*0.045*0.5, w*0.86 - h*0.045, ph - h*0.045,
                                    ph*0.28, h*0.16, h*0.018))
    parts.append(gold_text(w/2, h/2 + size*0.35, label, size, letter=size*0.05))
    for i in range(6):
        side = w*0.12 + rnd.uniform(0, w*0.14)
        x = side if i % 2 else w - side
        parts.append(sparkle(x, rnd.uniform(h*0.15, h*0.85), rnd.uniform(h*0.05, h*0.1)))
    return "\n".join(parts)


PICTURES["bigwin"] = lambda: svg(642, 121, banner(642, 121, "BIG WIN", 80, seed=2))
PICTURES["superwin"] = lambda: svg(697, 93, banner(697, 93, "SUPER WIN", 62, seed=3))


@picture("jackpot")
def jackpot():
    w, h = 809, 267
    parts = [f'<ellipse cx="{w/2}" cy="{h*0.6}" rx="{w*0.5}" ry="{h*0.42}" fill="url(#pinkglow)" opacity="0.85"/>',
             glow(w/2, h*0.25, h*0.35, "warmglow", 0.9)]
    ph, py = h*0.44, h*0.44
    parts.append(gold_frame(w*0.06, py, w*0.88, ph, ph*0.3, 7, inner="url(#magenta)"))
    parts.append(gloss(w*0.06 + 6, py + 6, w*0.88 - 12, ph - 12, ph*0.25, 0.35))
    parts.append(bulbs_on_rrect(w*0.06 + 3.5, py + 3.5, w*0.88 - 7, ph - 7, ph*0.28, 30, 4.5))
    parts.append(f'<g transform="translate({w/2} {h*0.24})">{crown(0, 0, 62)}</g>')
    for sx in (-1, 1):
        parts.append(coin(w/2 + sx*140, h*0.3, 30, "$"))
        parts.append(coin(w/2 + sx*205, h*0.36, 22, "$"))
    parts.append(gold_text(w/2, py + ph/2 + 36, "JACKPOT", 104, letter=6))
    rnd = random.Random(5)
    for _ in range(9):
        parts.append(sparkle(rnd.uniform(40, w - 40), rnd.uniform(10, h - 10), rnd.uniform(6, 14)))
    return svg(w, h, "\n".join(parts), SYMBOL_DEFS)


@picture("sunburst")
def sunburst():
    w, h = 854, 480
    cx, cy, R = w/2, h/2, 236
    rays = []
    n = 24
    for i in range(n):
        a0 = math.radians(i*360/n - 360/n*0.3)
        a1 = math.radians(i*360/n + 360/n*0.3)
        rays.append(f'<path d="M{f(cx)},{f(cy)} L{f(cx + R*math.cos(a0))},{f(cy + R*math.sin(a0))} '
                    f'L{f(cx + R*math.cos(a1))},{f(cy + R*math.sin(a1))} Z" fill="{GOLD_LIGHT if i % 2 else HOT_PINK}"/>')
    defs = f"""<radialGradient id="rayfade" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="#ffffff" stop-opacity="1"/>
      <stop offset="0.45" stop-color="#ffffff" stop-opacity="0.7"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>
      <mask id="fade" maskUnits="userSpaceOnUse" x="0" y="0" width="{w}" height="{h}">
      <circle cx="{cx}" cy="{cy}" r="{R}" fill="url(#rayfade)"/></mask>"""
    body = (f'<g mask="url(#fade)" opacity="0.8">{"".join(rays)}</g>'
            + glow(cx, cy, R*0.55, "warmglow", 0.9))
    return svg(w, h, body, defs)


# ---------------------------------------------------------------- bonus dialog

@picture("bonusdialog2")
def bonusdialog2():
    w, h = 482, 230
    return svg(w, h, panel(w, h, r=22, t=6, corners=False)
               + bulbs_on_rrect(4, 4, w - 8, h - 8, 19, 22, 2.6))


@picture("spinicon")
def spinicon():
    w, h = 79, 65
    cx, cy, r = 39.5, 32.5, 31
    arrows = []
    for rot in (0, 180):
        arrows.append(
            f'<g transform="rotate({rot} {cx} {cy})">'
            f'<path d="M{f(cx - 15)},{f(cy - 8)} A17,17 0 0 1 {f(cx + 12)},{f(cy - 12)}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M{f(cx - 15)},{f(cy - 8)} A17,17 0 0 1 {f(cx + 12)},{f(cy - 12)}" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M{f(cx + 7)},{f(cy - 19)} L{f(cx + 19)},{f(cy - 14)} L{f(cx + 10)},{f(cy - 4)} Z" fill="#ffffff" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
            f'</g>')
    return svg(w, h, "\n".join([
        glow(cx, cy, 39, "warmglow", 0.8),
        f'<g transform="translate({f(cx - r)} {f(cy - r)})">{circle_button(2*r, "url(#magenta)", rim=5)}</g>',
        *arrows,
        sparkle(5, 12, 5), sparkle(74, 54, 4.5),
    ]))


# ---------------------------------------------------------------- menu pieces

@picture("but1")
def but1():
    return svg(80, 80, glow(40, 40, 40, "warmglow", 0.6)
               + f'<g transform="translate(6 6)">{circle_button(68, "url(#magenta)", rim=6)}</g>')


@picture("but2")
def but2():
    return svg(80, 80, f'<g transform="translate(6 6)">{circle_button(68, "url(#magentadown)", True, rim=6)}</g>')


@picture("logo2")
def logo2():
    # a turning gold medallion ring with rays; its middle stays open over the bonus button
    s, c = 171, 85.5
    parts = [glow(c, c, 85, "warmglow", 0.55)]
    for i in range(24):
        ro = 84 if i % 2 == 0 else 72
        parts.append(f'<polygon points="{f(c)},{f(c - ro)} {f(c + 6)},{f(c - 50)} {f(c - 6)},{f(c - 50)}" '
                     f'transform="rotate({i*15} {f(c)} {f(c)})" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="0.8"/>')
    ring = (f'<circle cx="{c}" cy="{c}" r="50" fill="none" stroke="{INK}" stroke-width="15"/>'
            f'<circle cx="{c}" cy="{c}" r="50" fill="none" stroke="url(#gold)" stroke-width="12"/>'
            f'<circle cx="{c}" cy="{c}" r="44.5" fill="none" stroke="{GOLD_DARK}" stroke-width="1.2"/>'
            f'<circle cx="{c}" cy="{c}" r="55.5" fill="none" stroke="{GOLD_DARK}" stroke-width="1.2"/>')
    parts.append(ring)
    parts.append(bulbs_on_circle(c, c, 50, 16, 3.2))
    for i in range(4):
        a = math.radians(45 + i*90)
        parts.append(sparkle(c + 66*math.cos(a), c + 66*math.sin(a), 6))
    return svg(s, s, "\n".join(parts))


# ---------------------------------------------------------------- the wheel

WHEEL_VALUES = [300, 650, 500, 350, 550, 750, 250, 400, 800, 150, 1000, 700, 200, 400, 600, 100]


def wheel(multiplied):
    # Segment k lies k * 22.5 degrees counter-clockwise from the top, so that a wheel turned
    # clockwise by r degrees shows segment floor(r / 22.5) under the pin at the top.
    d, c = 325, 162.5
    R = 158
    cols = ([MAGENTA, PURPLE, "#c48a1c", VIOLET] if not multiplied
            else ["#c48a1c", PLUM, MAGENTA, "#5a1f86"])
    parts = [f'<circle cx="{c}" cy="{c}" r="{c - 0.5}" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1"/>',
             f'<circle cx="{c}" cy="{c}" r="{R + 1.5}" fill="{INK}"/>']
    for k in range(16):
        a_mid = -90 - (22.5*k + 11.25)   # screen angle, clockwise positive from +x
        a0, a1 = math.radians(a_mid - 11.25), math.radians(a_mid + 11.25)
        col = cols[k % 4]
        if WHEEL_VALUES[k] == 1000:
            col = "#e8b531" if not multiplied else "#ff3da6"
        parts.append(f'<path d="M{c},{c} L{f(c + R*math.cos(a0))},{f(c + R*math.sin(a0))} '
                     f'A{R},{R} 0 0 1 {f(c + R*math.cos(a1))},{f(c + R*math.sin(a1))} Z" fill="{col}" '
                     f'stroke="{GOLD_LIGHT}" stroke-width="1.6"/>')
    parts.append(f'<circle cx="{c}" cy="{c}" r="{R}" fill="url(#wheelshade)"/>')
    for k in range(16):
        a_mid = -90 - (22.5*k + 11.25)
        v = WHEEL_VALUES[k]
        label = f"{v // 10}X" if multiplied else str(v)
        # read from the rim towards the hub
        parts.append(f'<g transform="rotate({f(a_mid + 180)} {c} {c})">'
                     + text(c - 100, c + 9.5, label, 27, "#ffffff" if v != 1000 else GOLD_SHINE,
                            stroke=INK, sw=1.6, extra='letter-spacing="0.5"') + '</g>')
    # pegs between segments
    for k in range(16):
        a = math.radians(-90 - 22.5*k)
        parts.append(f'<circle cx="{f(c + (R - 5)*math.cos(a))}" cy="{f(c + (R - 5)*math.sin(a))}" r="3" '
                     f'fill="url(#goldball)" stroke="{GOLD_DARK}" stroke-width="0.8"/>')
    parts.append(f'<circle cx="{c}" cy="{c}" r="36" fill="url(#goldball)" stroke="{INK}" stroke-width="2"/>')
    parts.append(f'<circle cx="{c}" cy="{c}" r="27" fill="url(#magenta)" stroke="{GOLD_DARK}" stroke-width="1.5"/>')
    if multiplied:
        parts.append(text(c, c + 11, "X", 32, "#ffffff", stroke=INK, sw=1.5))
    else:
        parts.append(star(c, c, 20, 8.5, "url(#gold)", extra=f'stroke="{GOLD_DARK}" stroke-width="1"'))
    defs = f"""<radialGradient id="wheelshade" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0.55" stop-color="#000000" stop-opacity="0"/>
      <stop offset="0.92" stop-color="#000000" stop-opacity="0.08"/>
      <stop offset="1" stop-color="#000000" stop-opacity="0.35"/></radialGradient>"""
    return svg(d, d, "\n".join(parts), defs)


PICTURES["wheel"] = lambda: wheel(False)
PICTURES["multiwheel"] = lambda: wheel(True)


@picture("ring2")
def ring2():
    d, c = 341, 170.5
    parts = [f'<circle cx="{c}" cy="{c}" r="{c - 5}" fill="none" stroke="url(#pinkglow)" stroke-width="10" opacity="0.0"/>',
             f'<circle cx="{c}" cy="{c}" r="166" fill="none" stroke="{MAGENTA}" stroke-width="8" opacity="0.45" filter="url(#soft)"/>',
             f'<circle cx="{c}" cy="{c}" r="165" fill="none" stroke="{INK}" stroke-width="9"/>',
             f'<circle cx="{c}" cy="{c}" r="165" fill="none" stroke="url(#magenta)" stroke-width="6.5"/>',
             bulbs_on_circle(c, c, 165, 32, 3.3)]
    return svg(d, d, "\n".join(parts))


@picture("pin")
def pin():
    w, h = 36, 70
    p = "M18,68 L6,30 C2,20 6,6 18,4 C30,6 34,20 30,30 Z"
    return svg(w, h, "\n".join([
        f'<path d="{p}" fill="{INK}" transform="translate(0 1.5)" opacity="0.5"/>',
        f'<path d="{p}" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1.4" stroke-linejoin="round"/>',
        f'<path d="M18,60 L10,30 C8,24 10,14 18,12 C26,14 28,24 26,30 Z" fill="url(#magenta)" stroke="#4a0830" stroke-width="0.8"/>',
        f'<circle cx="18" cy="20" r="5.5" fill="url(#goldball)" stroke="{GOLD_DARK}" stroke-width="1"/>',
        f'<path d="M13,27 L17,54" stroke="#ffffff" stroke-width="1.6" opacity="0.45" stroke-linecap="round"/>',
    ]))


# ---------------------------------------------------------------- paytable

PAY_ROWS_LEFT = [(["DDs"]*3, 10000), (["DDs", "ZEL", "DDs"], 4000), (["seven"]*3, 400),
                 (["bar3"]*3, 200), (["bar2"]*3, 125)]
PAY_ROWS_RIGHT = [(["cherries"]*3, 50), (["bar1"]*3, 50), ([None, None, "bonus"], "BONUS"),
                  (["ZEL"]*3, "JACKPOT")]


def paytable(multiplied):
    w, h = 377, 194
    parts = [gold_frame(0.5, 0.5, w - 1, h - 1, 12, 3.5, inner="url(#plumdark)")]
    # the jackpot screen under the game's digits
    parts.append(gold_frame(88, 5, 201, 40, 8, 3, inner="#0c0312"))
    parts.append(rrect(92, 8, 193, 12, 5, "#ffffff", 'opacity="0.06"'))
    for x in (14, 323):
        parts.append(symbol_at("ZEL", x - 9, 2, 0.3))
    parts.append(f'<line x1="12" y1="50" x2="{w - 12}" y2="50" stroke="{GOLD}" stroke-width="1" opacity="0.7"/>')
    sc = 0.165
    cw, ch = CELL_W*sc, CELL_H*sc

    def row(x, y, syms, value):
        out = []
        for i, s in enumerate(syms):
            if s is None:
                out.append(text(x + i*cw + cw/2, y + ch*0.8, "ANY", 12, LAVENDER, extra='opacity="0.75"'))
            else:
                out.append(symbol_at(s, x + i*cw, y, sc))
        if isinstance(value, int):
            label = f"{value // 10}X" if multiplied else str(value)
            col, size = GOLD_LIGHT, 18
        else:
            label, col, size = value, HOT_PINK, 15
        out.append(text(x + 3*cw + 4, y + ch*0.5 + size*0.36, label, size, col, anchor="start", stroke=INK, sw=1))
        return "\n".join(out)

    for i, (syms, v) in enumerate(PAY_ROWS_LEFT):
        parts.append(row(12, 56 + i*26.5, syms, v))
    for i, (syms, v) in enumerate(PAY_ROWS_RIGHT):
        parts.append(row(197, 56 + i*26.5, syms, v))
    parts.append(f'<line x1="188" y1="56" x2="188" y2="{h - 10}" stroke="{GOLD}" stroke-width="1" opacity="0.5"/>')
    if multiplied:
        parts.append(text(282, 183, "WINS X YOUR LEVEL", 14, HOT_PINK, stroke=INK, sw=1, extra='letter-spacing="1"'))
    else:
        parts.append(text(282, 183, "ON A PLAYED LINE", 14, LAVENDER, stroke=INK, sw=1, extra='letter-spacing="1" opacity="0.85"'))
    return svg(w, h, "\n".join(parts), SYMBOL_DEFS)


PICTURES["linewinslucky"] = lambda: paytable(False)
PICTURES["linewinsluckyx"] = lambda: paytable(True)


# ---------------------------------------------------------------- the cabinet

def side_columns(w, h, y0, y1, seed_phase=0):
    parts = []
    for x in (0, w - 30):
        parts.append(rrect(x + 2, y0, 26, y1 - y0, 6, "url(#goldh)", f'stroke="{GOLD_DARK}" stroke-width="1"'))
        parts.append(rrect(x + 7, y0 + 4, 16, y1 - y0 - 8, 4, "url(#plumdark)", f'stroke="#3a2005" stroke-width="1"'))
        n = int((y1 - y0 - 16) / 22)
        for i in range(n):
            cy = y0 + 12 + i*(y1 - y0 - 24)/max(1, n - 1)
            grad = "pinkbulb" if (i + seed_phase) % 2 else "bulb"
            parts.append(glow(x + 15, cy, 9, "warmglow" if grad == "bulb" else "pinkglow", 0.7))
            parts.append(f'<circle cx="{x + 15}" cy="{f(cy)}" r="4" fill="url(#{grad})" stroke="{GOLD_DARK}" stroke-width="0.8"/>')
    return "\n".join(parts)


GOLDH_DEF = f"""<linearGradient id="goldh" x1="0" y1="0" x2="1" y2="0">
  <stop offset="0" stop-color="{GOLD_DARK}"/><stop offset="0.3" stop-color="{GOLD_LIGHT}"/>
  <stop offset="0.55" stop-color="{GOLD}"/><stop offset="0.8" stop-color="#a8731a"/>
  <stop offset="1" stop-color="{GOLD_DARK}"/></linearGradient>
<linearGradient id="cabinet" x1="0" y1="0" x2="1" y2="0">
  <stop offset="0" stop-color="{PLUM_DEEP}"/><stop offset="0.5" stop-color="{PURPLE}"/>
  <stop offset="1" stop-color="{PLUM_DEEP}"/></linearGradient>"""

REEL_X = [163.5, 267.5, 369.5]
WIN_TOP, WIN_BOT, WIN_W = 63, 182, 92


@picture("slot6bottom6")
def slot6bottom6():
    w, h = 535, 288
    holes = "".join(f"M{f(x - WIN_W/2)},{WIN_TOP} h{WIN_W} v{WIN_BOT - WIN_TOP} h{-WIN_W} Z" for x in REEL_X)
    parts = [f'<path d="M0,0 H{w} V{h} H0 Z {holes}" fill="url(#cabinet)" fill-rule="evenodd"/>']
    # header band behind the title
    parts.append(f'<rect x="0" y="0" width="{w}" height="56" fill="url(#plumdark)"/>')
    parts.append(f'<ellipse cx="{w/2}" cy="28" rx="180" ry="30" fill="url(#pinkglow)" opacity="0.55"/>')
    parts.append(f'<rect x="0" y="54" width="{w}" height="3" fill="url(#gold)"/>')
    # reel surround: one gold frame around the three windows, with dividers
    fx0, fx1 = REEL_X[0] - WIN_W/2 - 8, REEL_X[2] + WIN_W/2 + 8
    frame = (f'<path d="M{f(fx0)},{WIN_TOP - 8} H{f(fx1)} V{WIN_BOT + 8} H{f(fx0)} Z {holes}" fill="url(#gold)" '
             f'fill-rule="evenodd" stroke="{GOLD_DARK}" stroke-width="1"/>')
    parts.append(frame)
    for x in REEL_X:
        parts.append(f'<rect x="{f(x - WIN_W/2 - 1)}" y="{WIN_TOP - 1}" width="{WIN_W + 2}" height="{WIN_BOT - WIN_TOP + 2}" '
                     f'fill="none" stroke="#3a2005" stroke-width="2"/>')
        # glass shading at the top and bottom of each window
        parts.append(f'<rect x="{f(x - WIN_W/2)}" y="{WIN_TOP}" width="{WIN_W}" height="14" fill="url(#shadeTop)"/>')
        parts.append(f'<rect x="{f(x - WIN_W/2)}" y="{WIN_BOT - 14}" width="{WIN_W}" height="14" fill="url(#shadeBot)"/>')
    # payline marker columns
    for mx in (92.5, 441.5):
        parts.append(rrect(mx - 14, WIN_TOP - 8, 28, WIN_BOT - WIN_TOP + 16, 6, "url(#plumdark)",
                           f'stroke="{GOLD}" stroke-width="1.5"'))
    # display band and button ledge
    parts.append(f'<rect x="30" y="188" width="{w - 60}" height="38" rx="8" fill="url(#plumdark)" stroke="{GOLD}" stroke-width="1.5"/>')
    parts.append(f'<rect x="0" y="230" width="{w}" height="3" fill="url(#gold)"/>')
    parts.append(f'<rect x="0" y="233" width="{w}" height="{h - 233}" fill="url(#ledge)"/>')
    parts.append(side_columns(w, h, 2, h - 2))
    parts.append(f'<rect x="0" y="0" width="{w}" height="2.5" fill="url(#gold)"/>')
    defs = GOLDH_DEF + f"""
<linearGradient id="shadeTop" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0.45"/><stop offset="1" stop-color="#000" stop-opacity="0"/></linearGradient>
<linearGradient id="shadeBot" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.45"/></linearGradient>
<linearGradient id="ledge" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{PURPLE}"/><stop offset="1" stop-color="{PLUM_NIGHT}"/></linearGradient>"""
    return svg(w, h, "\n".join(parts), defs)


@picture("slot8top")
def slot8top():
    w, h = 535, 795
    wx, wy = 265.5, 391.5
    parts = []
    # cabinet body with an arched crest; the corners above the arch stay open
    parts.append(f'<path d="M0,{h} V170 C0,90 120,40 {w/2},36 C{w - 120},40 {w},90 {w},170 V{h} Z" fill="url(#cabinet)"/>')
    parts.append(f'<path d="M0,170 C0,90 120,40 {w/2},36 C{w - 120},40 {w},90 {w},170" fill="none" stroke="url(#gold)" stroke-width="7"/>')
    parts.append(f'<path d="M14,176 C14,104 130,56 {w/2},52 C{w - 130},56 {w - 14},104 {w - 14},176" fill="none" stroke="{MAGENTA}" stroke-width="2.5" opacity="0.8"/>')
    # marquee bulbs along the arch
    for i in range(23):
        t = i/22
        # cubic Bezier halves of the arch
        if t <= 0.5:
            u = t*2
            P = [(0, 170), (0, 90), (120, 40), (w/2, 36)]
        else:
            u = (t - 0.5)*2
            P = [(w/2, 36), (w - 120, 40), (w, 90), (w, 170)]
        bx = (1-u)**3*P[0][0] + 3*(1-u)**2*u*P[1][0] + 3*(1-u)*u**2*P[2][0] + u**3*P[3][0]
        by = (1-u)**3*P[0][1] + 3*(1-u)**2*u*P[1][1] + 3*(1-u)*u**2*P[2][1] + u**3*P[3][1]
        grad = "pinkbulb" if i % 2 else "bulb"
        parts.append(glow(bx, by, 10, "warmglow", 0.6))
        parts.append(f'<circle cx="{f(bx)}" cy="{f(by)}" r="4.2" fill="url(#{grad})" stroke="{GOLD_DARK}" stroke-width="0.8"/>')
    # crest medallion
    parts.append(glow(w/2, 112, 90, "pinkglow", 0.8))
    parts.append(f'<g transform="translate({w/2} 108)">{crown(0, 0, 44)}</g>')
    parts.append(sparkle(w/2 - 90, 100, 8) + sparkle(w/2 + 92, 120, 7))
    # wheel housing: dark well, gold ring, bulbs
    parts.append(glow(wx, wy, 215, "pinkglow", 0.55))
    parts.append(f'<circle cx="{wx}" cy="{wy}" r="190" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1.5"/>')
    parts.append(f'<circle cx="{wx}" cy="{wy}" r="182" fill="{PLUM_NIGHT}" stroke="#3a2005" stroke-width="2"/>')
    parts.append(bulbs_on_circle(wx, wy, 186, 40, 3))
    # pin bracket above the wheel
    parts.append(rrect(wx - 22, 160, 44, 18, 6, "url(#gold)", f'stroke="{GOLD_DARK}" stroke-width="1"'))
    # paytable bay
    parts.append(rrect(66, 592, 403, 196, 14, "url(#gold)", f'stroke="{GOLD_DARK}" stroke-width="1"'))
    parts.append(rrect(72, 597, 391, 186, 11, PLUM_NIGHT))
    parts.append(side_columns(w, h, 200, h - 4, 1))
    parts.append(f'<rect x="0" y="{h - 3}" width="{w}" height="3" fill="url(#gold)"/>')
    return svg(w, h, "\n".join(parts), GOLDH_DEF + SYMBOL_DEFS)


# ---------------------------------------------------------------- shop and achievements pieces

@picture("jackpotsmall")
def jackpotsmall():
    return svg(44, 30, symbol_at("ZEL", -5.3, -1.4, 0.228), SYMBOL_DEFS)


@picture("double")
def double_png():
    w, h = 52, 38
    return svg(w, h, "\n".join([
        coin(17, 21, 15, "*"), coin(26, 18, 15, "*"),
        rrect(24, 16, 27, 21, 8, "url(#magenta)", f'stroke="{GOLD_LIGHT}" stroke-width="1.6"'),
        text(37.5, 33.5, "2X", 20, "#ffffff", stroke=INK, sw=1.8),
    ]))


def goal_badge(on):
    d, c = 30, 15
    if on:
        return svg(d, d, "\n".join([
            f'<circle cx="{c}" cy="{c}" r="14" fill="url(#goldball)" stroke="{GOLD_DARK}" stroke-width="1.2"/>',
            f'<circle cx="{c}" cy="{c}" r="10.5" fill="url(#magenta)" stroke="{GOLD_DARK}" stroke-width="0.8"/>',
            star(c, c + 0.5, 8.5, 3.6, "url(#gold)", extra=f'stroke="{GOLD_DARK}" stroke-width="0.7"')]))
    return svg(d, d, "\n".join([
        f'<circle cx="{c}" cy="{c}" r="14" fill="#5d5566" stroke="#2a2430" stroke-width="1.2"/>',
        f'<circle cx="{c}" cy="{c}" r="10.5" fill="#2e2636" stroke="#1a151f" stroke-width="0.8"/>',
        star(c, c + 0.5, 8.5, 3.6, "#6f6780", extra='stroke="#1a151f" stroke-width="0.7"')]))


PICTURES["goals"] = lambda: goal_badge(True)
PICTURES["goalsoff"] = lambda: goal_badge(False)


@picture("ckd")
def ckd():
    # two 72 x 72 frames: checked at (2, 2), unchecked at (76, 2)
    parts = []
    for x, on in ((2, True), (76, False)):
        parts.append(gold_frame(x + 4, 6, 64, 64, 12, 5, inner="url(#plumdark)"))
        if on:
            parts.append(f'<path d="M{x + 20},38 L{x + 32},50 L{x + 54},22" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
                         f'<path d="M{x + 20},38 L{x + 32},50 L{x + 54},22" fill="none" stroke="{HOT_PINK}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(150, 76, "\n".join(parts))


@picture("buybg1")
def buybg1():
    return svg(482, 259, panel(482, 259, r=18, t=5))


# ---------------------------------------------------------------- online screens

@picture("trophy")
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


# ---------------------------------------------------------------- write

def main():
    only = set(sys.argv[1:])
    for name, fn in PICTURES.items():
        if only and name not in only:
            continue
        with open(os.path.join(ART, name + ".svg"), "w") as fh:
            fh.write(fn())


if __name__ == "__main__":
    main()
