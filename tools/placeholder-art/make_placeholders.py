#!/usr/bin/env python3
"""Draws the application's placeholder art: plain shapes, colours and initials.

Every picture the catalogs name gets a file here, so no screen shows a gap while
real art is missing. Each picture of a kind has a colour of its own and a mark,
the item's initials, so that no two look alike at a glance (the test
tests/app/pictures_apart_test.cpp holds every kind to it). Only the standard
library is used: a tiny rasteriser with supersampled edges and a PNG writer
(zlib + struct).

    python3 tools/placeholder-art/make_placeholders.py [output-root]

The output root defaults to the repository root; files land under images/.
The output is deterministic, so re-running it changes nothing in git.
"""
import math
import os
import re
import struct
import sys
import zlib

# --------------------------------------------------------------------------- PNG


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(rows, bpp):
    """Picks per row the filter with the smallest sum of magnitudes (the usual heuristic)."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        best = None
        for ftype in range(5):
            f = bytearray(len(row))
            for i, x in enumerate(row):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if ftype == 0:
                    p = 0
                elif ftype == 1:
                    p = a
                elif ftype == 2:
                    p = b
                elif ftype == 3:
                    p = (a + b) >> 1
                else:
                    p = _paeth(a, b, c)
                f[i] = (x - p) & 0xFF
            score = sum(v if v < 128 else 256 - v for v in f)
            if best is None or score < best[0]:
                best = (score, ftype, f)
        out.append(best[1])
        out += best[2]
        prev = row
    return bytes(out)


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples of 0..255."""
    rows = [bytes(v for px in row for v in px) for row in pixels]
    raw = _filter_rows(rows, 4)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as fh:
        fh.write(data)


# --------------------------------------------------------------------- drawing

SS = 3  # supersamples per axis


class Canvas:
    """A picture drawn in units of w x h, stored at `scale` pixels per unit.

    Shapes are exact, so a picture drawn at twice its units is as sharp on a
    screen of twice the density as at the plain size."""

    def __init__(self, w, h, fill=(0, 0, 0, 0), scale=1):
        self.scale = scale
        self.w, self.h = int(round(w * scale)), int(round(h * scale))
        self.px = [[fill for _ in range(self.w)] for _ in range(self.h)]

    def blend(self, x, y, colour, cover):
        if cover <= 0:
            return
        r, g, b, a = colour
        a = a / 255.0 * cover
        dr, dg, db, da = self.px[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = lambda s, d: int(round((s * a + d * da * (1 - a)) / oa))
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(oa * 255)))

    def shape(self, inside, colour, box=None):
        """Fills the points where inside(x, y) holds (in units), with supersampled edges."""
        k = self.scale
        x0, y0, x1, y1 = [v * k for v in box] if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        n = SS * SS
        offsets = [(s + 0.5) / SS for s in range(SS)]
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if inside((x + ox) / k, (y + oy) / k):
                            hits += 1
                if hits:
                    self.blend(x, y, colour, hits / n)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def ring(self, cx, cy, r0, r1, colour):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return r0 * r0 <= d <= r1 * r1
        self.shape(inside, colour, (cx - r1 - 1, cy - r1 - 1, cx + r1 + 1, cy + r1 + 1))

    def polygon(self, pts, colour):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.shape(lambda x, y: point_in_polygon(x, y, pts), colour, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def line(self, ax, ay, bx, by, width, colour):
        """A stroke with round ends."""
        hw = width / 2.0
        def inside(x, y):
            return seg_dist(x, y, ax, ay, bx, by) <= hw
        self.shape(inside, colour, (min(ax, bx) - hw - 1, min(ay, by) - hw - 1, max(ax, bx) + hw + 1, max(ay, by) + hw + 1))

    def rounded_rect(self, x0, y0, x1, y1, rad, colour):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + rad), x1 - rad)
            cy = min(max(y, y0 + rad), y1 - rad)
            return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad
        self.shape(inside, colour, (x0, y0, x1, y1))

    def save(self, path):
        write_png(path, self.w, self.h, self.px)


def point_in_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy)


# A 5 x 7 capital alphabet, drawn for these placeholders.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
}


def text(canvas, s, cx, cy, cell, colour):
    """Centred capitals drawn from square cells (cell = size of one font dot)."""
    gap = cell
    width = len(s) * 5 * cell + (len(s) - 1) * gap
    x0 = cx - width / 2.0
    y0 = cy - 7 * cell / 2.0
    for k, ch in enumerate(s):
        glyph = FONT[ch]
        gx = x0 + k * (5 * cell + gap)
        def inside(x, y, glyph=glyph, gx=gx):
            c = int((x - gx) // cell)
            r = int((y - y0) // cell)
            return 0 <= c < 5 and 0 <= r < 7 and x >= gx and y >= y0 and glyph[r][c] == "1"
        canvas.shape(inside, colour, (gx - 1, y0 - 1, gx + 5 * cell + 1, y0 + 7 * cell + 1))


# ---------------------------------------------------------------------- colours


def hexrgb(h, a=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def hsv(h, s, v, a=255):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), a)


TONES = [(0.38, 0.99), (0.55, 0.90), (0.72, 0.78)]  # saturation, value: light, middle, deep


def spread(n, tones, run):
    """n colours (hue, saturation, value) that tell a kind's pictures apart: hues
    evenly round the wheel, any `run` neighbours in the list as far apart on it as
    n allows, and neighbours on the wheel in turn of the first `tones` tones."""
    circ = lambda x: min(x % n, n - x % n)
    steps = [k for k in range(1, n) if math.gcd(k, n) == 1] or [1]
    step = max(steps, key=lambda k: (min(circ(d * k) for d in range(1, max(2, run))), -abs(k - 0.38 * n)))
    return [((i * step % n) / n,) + TONES[(i * step % n) % tones] for i in range(n)]


# ------------------------------------------------------------------ the catalog

# (key, English name, hue in degrees and saturation of its own colour, portrait,
# splash art), in the character table's order. Each character has a colour of its
# own, a step of 24 degrees from the next (several share a theme).
CHARACTERS = [
    ("ganyu", "Ganyu", (192, 0.70), "ganyu.png", "2021010519290354247.png"),
    ("yoimiya", "Yoimiya", (24, 0.85), "yoimiya.png", "yoimiyalarge.png"),
    ("ayaka", "Kamisato Ayaka", (216, 0.55), "ayaka.png", "ayakalarge.png"),
    ("raiden", "Raiden Shogun", (288, 0.55), "raiden.png", "Character_Raiden_Shogun_Portrait.png"),
    ("eula", "Eula", (144, 0.45), "eula.png", "2021051011361876265.png"),
    ("hutao", "Hu Tao", (0, 0.80), "hutao.png", "2021022415001674243.png"),
    ("itto", "Arataki Itto", (72, 0.70), "itto.png", "Arataki-Itto-Splash-Art.png"),
    ("xiao", "Xiao", (120, 0.55), "xiao.png", "2021012215472837805.png"),
    ("zhongli", "Zhongli", (48, 0.75), "zhongli.png", "2020112310525611957.png"),
    ("yae", "Yae Miko", (312, 0.50), "yaemiko.png", "yaemiko_splash.png"),
    ("ayato", "Kamisato Ayato", (264, 0.50), "ayato.png", "ayato_gacha_splash.png"),
    ("xingqiu", "Xingqiu", (168, 0.70), "xingqiu.png", "xingqiu_splash.png"),
    ("xiangling", "Xiangling", (336, 0.60), "xiangling.png", "xiangling_splash.png"),
    ("yelan", "Yelan", (240, 0.65), "yelan.png", "yelan_splash.png"),
    ("tartaglia", "Tartaglia", (96, 0.60), "tartaglia.png", "tartaglia_gacha_splash.png"),
]

# Marks where a character's initials are not its own alone.
CHARACTER_MARKS = {"yoimiya": "YO", "yelan": "YE", "ayaka": "AK", "ayato": "AT", "xingqiu": "XQ", "xiangling": "XL"}

ELEMENTS = {
    "cryo": ("2020060220525531988.png", "#4FC3F7"),
    "pyro": ("2020031618522830538.png", "#FF7043"),
    "electro": ("2020082817414588799.png", "#AB47BC"),
    "geo": ("2020030519415152701.png", "#FFB300"),
    "anemo": ("2020022017252827007.png", "#26A69A"),
    "hydro": ("2020032418103378010.png", "#1E88E5"),
}

# (key, English name, file under images/weapon/, weapon type); no name for the
# custom weapon of a type, which the type's word stands for.
WEAPONS = [
    ("amos", "Amos' Bow", "Weapon_Amos.png", "bow"),
    ("skywardharp", "Skyward Harp", "Weapon_Skyward_Harp.png", "bow"),
    ("alleyhunter", "Alley Hunter", "Weapon_Alley_Hunter.png", "bow"),
    ("blackcliffwarbow", "Blackcliff Warbow", "Weapon_Blackcliff_Warbow.png", "bow"),
    ("compoundbow", "Compound Bow", "Weapon_Compound_Bow.png", "bow"),
    ("elegyfortheend", "Elegy for the End", "Weapon_Elegy_for_the_End.png", "bow"),
    ("favoniuswarbow", "Favonius Warbow", "Weapon_Favonius_Warbow.png", "bow"),
    ("prototypecrescent", "Prototype Crescent", "Weapon_Prototype_Crescent.png", "bow"),
    ("rust", "Rust", "Weapon_Rust.png", "bow"),
    ("sacrificialbow", "Sacrificial Bow", "Weapon_Sacrificial_Bow.png", "bow"),
    ("thestringless", "The Stringless", "Weapon_The_Stringless.png", "bow"),
    ("theviridescenthunt", "The Viridescent Hunt", "Weapon_The_Viridescent_Hunt.png", "bow"),
    ("windblumeode", "Windblume Ode", "Weapon_Windblume_Ode.png", "bow"),
    ("slingshot", "Slingshot", "Weapon_Slingshot.png", "bow"),
    ("sharpshooteroath", "Sharpshooter's Oath", "Weapon_Sharpshooter_Oath.png", "bow"),
    ("recurvebow", "Recurve Bow", "Weapon_Recurve_Bow.png", "bow"),
    ("messenger", "Messenger", "Weapon_Messenger.png", "bow"),
    ("ebonybow", "Ebony Bow", "Weapon_Ebony_Bow.png", "bow"),
    ("thunderingpulse", "Thundering Pulse", "Weapon_Thundering_Pulse.png", "bow"),
    ("mistsplitterreforged", "Mistsplitter Reforged", "Weapon_Mistsplitter_Reforged.png", "sword"),
    ("skywardblade", "Skyward Blade", "Weapon_Skyward_Blade.png", "sword"),
    ("amenomakageuchi", "Amenoma Kageuchi", "Weapon_Amenoma_Kageuchi.png", "sword"),
    ("blackclifflongsword", "Blackcliff Longsword", "Weapon_Blackcliff_Longsword.png", "sword"),
    ("theblacksword", "The Black Sword", "Weapon_The_Black_Sword.png", "sword"),
    ("jadecutter", "Primordial Jade Cutter", "Weapon_Primordial_Jade_Cutter.png", "sword"),
    ("engulfinglightning", "Engulfing Lightning", "Weapon_Engulfing_Lightning.png", "polearm"),
    ("skywardspine", "Skyward Spine", "Weapon_Skyward_Spine.png", "polearm"),
    ("catch", "The Catch", "Weapon_The_Catch.png", "polearm"),
    ("homa", "Staff of Homa", "Weapon_Staff_of_Homa.png", "polearm"),
    ("deathmatch", "Deathmatch", "Weapon_Deathmatch.png", "polearm"),
    ("primordialjadewingedspear", "Primordial Jade Winged-Spear", "Weapon_Primordial_Jade_Winged_Spear.png", "polearm"),
    ("dragonsbane", "Dragon's Bane", "Weapon_Dragons_Bane.png", "polearm"),
    ("brokenpines", "Song of Broken Pines", "Weapon_Song_of_Broken_Pines.png", "claymore"),
    ("redhorn", "Redhorn Stonethresher", "ittobis.png", "claymore"),
    ("wolf", "Wolf's Gravestone", "Weapon_Wolfs_Gravestone.png", "claymore"),
    ("sealord", "Luxurious Sea-Lord", "Weapon_Luxurious_Sea-Lord.png", "claymore"),
    ("whiteblind", "Whiteblind", "Weapon_Whiteblind.png", "claymore"),
    ("serpent", "Serpent Spine", "Weapon_Serpent_Spine.png", "claymore"),
    ("snowtomb", "Snow-Tombed Starsilver", "Weapon_Snow-Tombed_Starsilver.png", "claymore"),
    ("unforged", "The Unforged", "Weapon_The_Unforged.png", "claymore"),
    ("skywardpride", "Skyward Pride", "Weapon_Skyward_Pride.png", "claymore"),
    ("bow", None, "Icon_Bow.png", "bow"),
    ("sword", None, "Icon_Sword.png", "sword"),
    ("claymore", None, "Icon_Claymore.png", "claymore"),
    ("polearm", None, "Icon_Polearm.png", "polearm"),
    ("polarstar", "Polar Star", "Weapon_Polar_Star.png", "bow"),
    ("hamayumi", "Hamayumi", "Weapon_Hamayumi.png", "bow"),
    ("blacktassel", "Black Tassel", "Weapon_Black_Tassel.png", "polearm"),
    ("favoniuslance", "Favonius Lance", "Weapon_Favonius_Lance.png", "polearm"),
    ("vortex", "Vortex Vanquisher", "Weapon_Vortex_Vanquisher.png", "polearm"),
    ("kagura", "Kagura's Verity", "yaebis.png", "catalyst"),
    ("whitetassel", "White Tassel", "Weapon_White_Tassel.png", "polearm"),
    ("dragonspine", "Dragon Spine", "Weapon_Dragonspine_Spear.png", "polearm"),
    ("crescentpike", "Crescent Pike", "Weapon_Crescent_Pike.png", "polearm"),
    ("catalyst", None, "Icon_Catalyst.png", "catalyst"),
    ("memoryofdust", "Memory of Dust", "Weapon_Memory_of_Dust.png", "catalyst"),
    ("lostprayer", "Lost Prayer to the Sacred Winds", "Weapon_Lost_Prayer_to_the_Sacred_Winds.png", "catalyst"),
    ("skywardatlas", "Skyward Atlas", "Weapon_Skyward_Atlas.png", "catalyst"),
    ("widsith", "The Widsith", "Weapon_The_Widsith.png", "catalyst"),
    ("haran", "Haran Geppaku Futsu", "ayatobis.png", "sword"),
    ("sacrificial", "Sacrificial Sword", "Weapon_Sacrificial_Sword.png", "sword"),
    ("aqua", "Aqua Simulacra", "yelanbis.png", "bow"),
]

# (key, English name, file)
SETS = [
    ("blizzard", "Blizzard Strayer", "Item_Snowswept_Memory.png"),
    ("troupe", "Troupe's Dawnlight", "Item_Troupes_Dawnlight.png"),
    ("royal", "Noblesse Oblige", "Item_Royal_Flora.png"),
    ("gladiator", "Gladiator's Finale", "Item_Gladiator_Nostalgia.png"),
    ("maiden", "Maiden Beloved", "Item_Maiden's_Distant_Love.png"),
    ("thunderbird", "Thundering Fury", "Item_Thunderbird's_Mercy.png"),
    ("thundersoother", "Thundersoother", "Item_Thundersoother's_Heart.png"),
    ("reminiscenceofshime", "Reminiscence of Shime", "Item_Reminiscence_of_Shime.png"),
    ("witch", "Crimson Witch of Flames", "Item_Witch's_Flower_of_Blaze.png"),
    ("tsuba", "Emblem of Severed Fate", "Item_Magnificent_Tsuba.png"),
    ("pale", "Pale Flame", "Item_Stainless_Bloom.png"),
    ("husk", "Husk of Opulent Dreams", "Item_Bloom_Times.png"),
    ("blood", "Bloodstained Chivalry", "Item_Bloodstained_Flower_of_Iron.png"),
    ("viridescent", "Viridescent Venerer", "Item_In_Remembrance_of_Viridescent_Fields.png"),
    ("archaic", "Archaic Petra", "Item_Flower_of_Creviced_Cliff.png"),
    ("tenacity", "Tenacity of the Millelith", "Item_Flower_of_Accolades.png"),
    ("bolide", "Retracing Bolide", "Item_Summer_Night_Bloom.png"),
    ("echo", "Echoes of an Offering", "Item_Echoes_of_an_Offering.png"),
    ("vermillion", "Vermillion Hereafter", "Item_Vermillion_Hereafter.png"),
    ("heartofdepth", "Heart of Depth", "Item_Gilded_Corsage.png"),
]

PIECES = [
    ("flower", "Icon_Flower_of_Life.png"),
    ("plume", "Icon_Plume_of_Death.png"),
    ("sands", "Icon_Sands_of_Eon.png"),
    ("goblet", "Icon_Goblet_of_Eonothem.png"),
    ("circlet", "Icon_Circlet_of_Logos.png"),
]


# ---------------------------------------------------------------------- pictures

# Pixels a side of the pictures the screens draw in a box: twice the largest
# box (weapon card 200, set slot 150, element 100, piece 50), so that they stay
# sharp at a display scale of 2.
WEAPON_PX = 400
SET_PX = 300
ELEMENT_PX = 200
PIECE_PX = 100


SMALL_WORDS = {"a", "an", "for", "of", "the", "to"}


def initials(name):
    """The first letters of a name's words (a hyphen parts words too), at most three;
    a small word counts only first ("The Catch" TC, "Staff of Homa" SH)."""
    words = [w for w in re.split(r"[ -]", name) if w]
    letters = [w[0] for k, w in enumerate(words) if k == 0 or w.lower() not in SMALL_WORDS]
    return "".join(letters)[:3].upper()


def unique_marks(marks, kind):
    """A mark is the player's only sure way to tell two pictures of a kind apart."""
    seen = {}
    for key, mark in marks:
        if mark in seen:
            raise SystemExit("%s %s and %s share the mark %s" % (kind, seen[mark], key, mark))
        seen[mark] = key


def character_mark(key, name):
    return CHARACTER_MARKS.get(key, initials(name))


def character_colour(hue_sat, value, a=255):
    hue, sat = hue_sat
    return hsv(hue / 360.0, sat, value, a)


def deep(hue_sat):
    """Every other step round the wheel is deep, so that neighbours differ in tone too."""
    return round(hue_sat[0] / 24) % 2 == 1


def text_width(s, cell):
    return (len(s) * 6 - 1) * cell


def portrait(path, key, name, hue_sat):
    size = 128
    c = Canvas(size, size)
    hue, sat = hue_sat
    c.disc(64, 64, 62, character_colour(hue_sat, 0.5))
    if deep(hue_sat):
        face, ink = character_colour(hue_sat, 0.8), (255, 255, 255, 255)
    else:
        face, ink = hsv(hue / 360.0, sat * 0.55, 1.0), character_colour(hue_sat, 0.32)
    c.disc(64, 64, 56, face)
    mark = character_mark(key, name)
    text(c, mark, 64, 64, 9 if len(mark) == 1 else 7, ink)
    c.save(path)


# The splash art's mark, where every screen that shows the art leaves it in sight:
# a community build card (both its heights, the art scaled to them) between its
# "#" line and its equipment, left of the first set's picture, and the home
# screen between the name and level cards. Parts of the art's width and height.
SPLASH_W, SPLASH_H = 320, 480
SPLASH_MARK_AT = (0.445, 0.275)
SPLASH_MARK_CELL = 6.0


def splash(path, key, name, hue_sat):
    w, h = SPLASH_W, SPLASH_H
    c = Canvas(w, h)
    top, bottom = character_colour(hue_sat, 0.7 if deep(hue_sat) else 0.86), character_colour(hue_sat, 0.36)
    for y in range(h):
        col = mix(top, bottom, y / (h - 1))
        c.px[y] = [col] * w
    x, y = SPLASH_MARK_AT
    text(c, character_mark(key, name), w * x, h * y, SPLASH_MARK_CELL, (255, 255, 255, 235))
    c.save(path)


def element_icon(path, element, colour):
    col = hexrgb(colour)
    c = Canvas(64, 64, scale=ELEMENT_PX / 64)
    c.disc(32, 32, 30, (255, 255, 255, 235))
    c.ring(32, 32, 27, 30, col)
    if element == "cryo":  # six-armed star
        for k in range(3):
            a = k * math.pi / 3 + math.pi / 2
            c.line(32 - 17 * math.cos(a), 32 - 17 * math.sin(a), 32 + 17 * math.cos(a), 32 + 17 * math.sin(a), 5, col)
    elif element == "pyro":  # flame: a drop pointing up
        c.shape(lambda x, y: drop(x, y, 32, 36, 12, -1), col)
    elif element == "hydro":  # water drop pointing up, with a highlight
        c.shape(lambda x, y: drop(x, y, 32, 37, 12, -1), col)
        c.disc(28, 39, 3, (255, 255, 255, 200))
    elif element == "electro":  # lightning bolt
        c.polygon([(36, 10), (20, 35), (31, 35), (27, 54), (44, 28), (33, 28)], col)
    elif element == "anemo":  # open ring with a tail
        c.ring(32, 32, 10, 16, col)
        c.polygon([(32, 16), (48, 10), (46, 22)], col)
    elif element == "geo":  # diamond
        c.polygon([(32, 10), (50, 32), (32, 54), (14, 32)], col)
        c.polygon([(32, 20), (41, 32), (32, 44), (23, 32)], (255, 255, 255, 140))
    c.save(path)


def drop(x, y, cx, cy, r, direction):
    """A drop: circle of radius r with a point 2r above (direction -1) its centre."""
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return True
    tip = cy + direction * 2.1 * r
    if direction < 0 and tip <= y <= cy:
        half = r * (y - tip) / (cy - tip) * 0.95
        return abs(x - cx) <= half
    return False


def tile(size, colour, rad, px):
    hue, sat, val = colour
    c = Canvas(size, size, scale=px / size)
    c.rounded_rect(0, 0, size, size, rad, hsv(hue, sat, val))
    return c


def luminance(rgba):
    lin = lambda v: v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = [lin(v / 255.0) for v in rgba[:3]]
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def inks(colour):
    """The dark ink of a tile's shapes, a light one for highlights, and the ink of
    its mark: the dark one or white, whichever stands out more from the tile."""
    hue = colour[0]
    dark, light = hsv(hue, 0.8, 0.3), hsv(hue, 0.18, 1.0)
    bg = luminance(hsv(*colour))
    on_dark = (bg + 0.05) / (luminance(dark) + 0.05)
    on_white = 1.05 / (bg + 0.05)
    return dark, light, dark if on_dark >= on_white else (255, 255, 255, 255)


WEAPON_TYPES = ["bow", "sword", "claymore", "polearm", "catalyst"]


def weapon_image(path, name, wtype, colour):
    """The weapon's type drawn in its own colour, its initials at the top left (a
    community build card lays the refinement over the lower right)."""
    if colour is None:  # the custom weapon of a type: a grey tile of the type's tint, no mark
        hue = WEAPON_TYPES.index(wtype) / len(WEAPON_TYPES)
        c = tile(96, (hue, 0.18, 0.93), 12, WEAPON_PX)
        ink, light = hsv(hue, 0.35, 0.45), hsv(hue, 0.2, 0.75)
        mark_ink = ink
    else:
        c = tile(96, colour, 12, WEAPON_PX)
        ink, light, mark_ink = inks(colour)
    # The shapes sit in the lower right, clear of the mark.
    k, ox, oy = (0.78, 20, 21) if name else (1.0, 0, 0)
    t = lambda x, y: (ox + k * x, oy + k * y)
    pl = lambda pts, col: c.polygon([t(*p) for p in pts], col)
    ln = lambda ax, ay, bx, by, wd, col: c.line(*t(ax, ay), *t(bx, by), wd * k, col)
    if wtype == "bow":  # the right half of a ring, its string and an arrow
        cx, cy = t(30, 48)
        r0, r1 = 29 * k, 35 * k
        c.shape(lambda x, y: x >= cx and r0 ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 ** 2, ink)
        ln(30, 14, 30, 82, 2.5, ink)
        ln(22, 48, 74, 48, 4, ink)
        pl([(72, 41), (86, 48), (72, 55)], ink)
    elif wtype == "sword":
        pl([(70, 12), (80, 14), (40, 62), (32, 54)], light)
        ln(74, 14, 36, 58, 3, ink)
        ln(24, 50, 46, 72, 8, ink)
        ln(30, 66, 18, 78, 8, ink)
    elif wtype == "claymore":
        pl([(62, 6), (86, 12), (46, 66), (28, 48)], light)
        ln(76, 10, 38, 58, 4, ink)
        ln(18, 44, 50, 76, 9, ink)
        ln(32, 64, 16, 80, 10, ink)
    elif wtype == "polearm":
        ln(14, 84, 68, 30, 7, ink)
        pl([(60, 24), (86, 8), (72, 36)], light)
        ln(60, 24, 86, 8, 2, ink)
        ln(56, 26, 72, 42, 6, ink)
    else:  # catalyst
        cx, cy = t(48, 48)
        c.disc(cx, cy, 30 * k, light)
        c.ring(cx, cy, 24 * k, 30 * k, ink)
        pl([(48, 30), (60, 48), (48, 66), (36, 48)], ink)
    if name:
        mark = initials(name)
        text(c, mark, 8 + text_width(mark, 3.4) / 2, 8 + 3.5 * 3.4, 3.4, mark_ink)
    c.save(path)


def set_image(path, name, colour, petals):
    """A flower of `petals` petals in the set's own colour, its initials on the
    flower's heart."""
    c = tile(96, colour, 12, SET_PX)
    ink, light, _ = inks(colour)
    for k in range(petals):
        a = k * 2 * math.pi / petals - math.pi / 2
        c.disc(48 + 30 * math.cos(a), 48 + 30 * math.sin(a), 13, light)
    c.disc(48, 48, 31, (255, 255, 255, 255))
    c.ring(48, 48, 29, 31, ink)
    mark = initials(name)
    cell = 3.0 if len(mark) == 3 else 3.8 if len(mark) == 2 else 5.0
    text(c, mark, 48, 48, cell, ink)
    c.save(path)


def piece_icon(path, piece):
    """Bold silhouettes: at 50 pixels a side each reads as its piece."""
    ink = (97, 97, 97, 255)
    white = (255, 255, 255, 255)
    c = Canvas(64, 64, scale=PIECE_PX / 64)
    if piece == "flower":
        for k in range(5):
            a = k * 2 * math.pi / 5 - math.pi / 2
            c.disc(32 + 14 * math.cos(a), 28 + 14 * math.sin(a), 11, ink)
        c.disc(32, 28, 7, white)
        c.line(32, 44, 32, 60, 5, ink)
    elif piece == "plume":
        c.shape(lambda x, y: ((x - 32) / 13) ** 2 + ((y - 27) / 23) ** 2 <= 1, ink)
        c.line(32, 10, 32, 50, 3, white)
        c.line(32, 46, 32, 61, 5, ink)
    elif piece == "sands":
        c.polygon([(12, 6), (52, 6), (37, 32), (52, 58), (12, 58), (27, 32)], ink)
        c.line(8, 6, 56, 6, 5, ink)
        c.line(8, 58, 56, 58, 5, ink)
    elif piece == "goblet":
        c.shape(lambda x, y: 6 <= y <= 32 and ((x - 32) / 22) ** 2 + ((y - 6) / 26) ** 2 <= 1, ink)
        c.line(32, 30, 32, 52, 7, ink)
        c.line(16, 57, 48, 57, 7, ink)
    else:  # circlet
        c.polygon([(6, 52), (6, 16), (19, 32), (32, 8), (45, 32), (58, 16), (58, 52)], ink)
        c.disc(32, 40, 6, white)
    c.save(path)


def showcase_logo(path):
    c = Canvas(160, 40)
    c.rounded_rect(4, 4, 156, 36, 8, (255, 255, 255, 60))
    for k, hgt in enumerate([10, 18, 14, 22, 12]):
        c.rounded_rect(18 + k * 26, 30 - hgt, 32 + k * 26, 30, 3, (255, 255, 255, 230))
    c.save(path)


def app_icon(path, top, bottom):
    size = 128
    c = Canvas(size, size)
    t, b = hexrgb(top), hexrgb(bottom)
    for y in range(size):
        col = mix(t, b, y / (size - 1))
        c.px[y] = [col] * size
    # round the corners by clearing outside a rounded square
    mask = Canvas(size, size)
    mask.rounded_rect(0, 0, size, size, 26, (255, 255, 255, 255))
    for y in range(size):
        for x in range(size):
            a = mask.px[y][x][3]
            r, g, bb, _ = c.px[y][x]
            c.px[y][x] = (r, g, bb, a)
    text(c, "V", 64, 64, 10, (255, 255, 255, 255))
    c.save(path)


def draw_characters(img):
    unique_marks([(key, character_mark(key, name)) for key, name, *_ in CHARACTERS], "characters")
    for key, name, hue_sat, icon, splashfile in CHARACTERS:
        portrait(os.path.join(img, icon), key, name, hue_sat)
        splash(os.path.join(img, splashfile), key, name, hue_sat)


def draw_weapons(img):
    named = [w for w in WEAPONS if w[1]]
    for wtype in WEAPON_TYPES:
        unique_marks([(key, initials(name)) for key, name, _, wt in named if wt == wtype], wtype + "s")
    # One spread over every weapon, a type's together: weapons of a type stand far
    # apart on the wheel, and those of two types that come close differ in shape.
    named.sort(key=lambda w: WEAPON_TYPES.index(w[3]))
    types = [w[3] for w in named]
    for (key, name, fname, wtype), colour in zip(named, spread(len(named), 3, max(types.count(t) for t in WEAPON_TYPES))):
        weapon_image(os.path.join(img, "weapon", fname), name, wtype, colour)
    for key, name, fname, wtype in WEAPONS:
        if not name:
            weapon_image(os.path.join(img, "weapon", fname), None, wtype, None)


def draw_sets(img):
    unique_marks([(key, initials(name)) for key, name, _ in SETS], "sets")
    for k, ((key, name, fname), colour) in enumerate(zip(SETS, spread(len(SETS), 2, 2))):
        set_image(os.path.join(img, fname), name, colour, 5 + k % 4)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    img = os.path.join(root, "images")
    draw_characters(img)
    for element, (fname, colour) in ELEMENTS.items():
        element_icon(os.path.join(img, fname), element, colour)
    draw_weapons(img)
    draw_sets(img)
    for piece, fname in PIECES:
        piece_icon(os.path.join(img, fname), piece)
    showcase_logo(os.path.join(img, "enka.png"))
    app_icon(os.path.join(img, "appicon", "icon1.png"), "#42A5F5", "#1565C0")
    app_icon(os.path.join(img, "appicon", "icon2.png"), "#616161", "#212121")
    print("placeholder art written under", os.path.normpath(img))


if __name__ == "__main__":
    main()
