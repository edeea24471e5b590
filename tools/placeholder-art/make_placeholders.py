#!/usr/bin/env python3
"""Draws the application's placeholder art: plain shapes, colours and initials.

Every picture the catalogs name gets a file here, so no screen shows a gap while
real art is missing. Only the standard library is used: a tiny rasteriser with
supersampled edges and a PNG writer (zlib + struct).

    python3 tools/placeholder-art/make_placeholders.py [output-root]

The output root defaults to the repository root; files land under images/.
The output is deterministic, so re-running it changes nothing in git.
"""
import math
import os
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


# Material swatches: shades 50, 100, 500, 700, 900.
SWATCH = {
    "blue": ["#E3F2FD", "#BBDEFB", "#2196F3", "#1976D2", "#0D47A1"],
    "red": ["#FFEBEE", "#FFCDD2", "#F44336", "#D32F2F", "#B71C1C"],
    "purple": ["#F3E5F5", "#E1BEE7", "#9C27B0", "#7B1FA2", "#4A148C"],
    "brown": ["#EFEBE9", "#D7CCC8", "#795548", "#5D4037", "#3E2723"],
    "green": ["#E8F5E9", "#C8E6C9", "#4CAF50", "#388E3C", "#1B5E20"],
    "indigo": ["#E8EAF6", "#C5CAE9", "#3F51B5", "#303F9F", "#1A237E"],
}


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def hsv(h, s, v, a=255):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), a)


def key_hue(key):
    """A stable hue per key, so neighbouring tiles differ."""
    return (zlib.crc32(key.encode()) % 360) / 360.0


# ------------------------------------------------------------------ the catalog

# (key, English name, theme colour, portrait, splash art), in the character table's order.
CHARACTERS = [
    ("ganyu", "Ganyu", "blue", "ganyu.png", "2021010519290354247.png"),
    ("yoimiya", "Yoimiya", "red", "yoimiya.png", "yoimiyalarge.png"),
    ("ayaka", "Kamisato Ayaka", "blue", "ayaka.png", "ayakalarge.png"),
    ("raiden", "Raiden Shogun", "purple", "raiden.png", "Character_Raiden_Shogun_Portrait.png"),
    ("eula", "Eula", "blue", "eula.png", "2021051011361876265.png"),
    ("hutao", "Hu Tao", "red", "hutao.png", "2021022415001674243.png"),
    ("itto", "Arataki Itto", "brown", "itto.png", "Arataki-Itto-Splash-Art.png"),
    ("xiao", "Xiao", "green", "xiao.png", "2021012215472837805.png"),
    ("zhongli", "Zhongli", "brown", "zhongli.png", "2020112310525611957.png"),
    ("yae", "Yae Miko", "purple", "yaemiko.png", "yaemiko_splash.png"),
    ("ayato", "Kamisato Ayato", "indigo", "ayato.png", "ayato_gacha_splash.png"),
    ("xingqiu", "Xingqiu", "indigo", "xingqiu.png", "xingqiu_splash.png"),
    ("xiangling", "Xiangling", "red", "xiangling.png", "xiangling_splash.png"),
    ("yelan", "Yelan", "indigo", "yelan.png", "yelan_splash.png"),
    ("tartaglia", "Tartaglia", "indigo", "tartaglia.png", "tartaglia_gacha_splash.png"),
]

ELEMENTS = {
    "cryo": ("2020060220525531988.png", "#4FC3F7"),
    "pyro": ("2020031618522830538.png", "#FF7043"),
    "electro": ("2020082817414588799.png", "#AB47BC"),
    "geo": ("2020030519415152701.png", "#FFB300"),
    "anemo": ("2020022017252827007.png", "#26A69A"),
    "hydro": ("2020032418103378010.png", "#1E88E5"),
}

# (key, file under images/weapon/, weapon type)
WEAPONS = [
    ("amos", "Weapon_Amos.png", "bow"),
    ("skywardharp", "Weapon_Skyward_Harp.png", "bow"),
    ("alleyhunter", "Weapon_Alley_Hunter.png", "bow"),
    ("blackcliffwarbow", "Weapon_Blackcliff_Warbow.png", "bow"),
    ("compoundbow", "Weapon_Compound_Bow.png", "bow"),
    ("elegyfortheend", "Weapon_Elegy_for_the_End.png", "bow"),
    ("favoniuswarbow", "Weapon_Favonius_Warbow.png", "bow"),
    ("prototypecrescent", "Weapon_Prototype_Crescent.png", "bow"),
    ("rust", "Weapon_Rust.png", "bow"),
    ("sacrificialbow", "Weapon_Sacrificial_Bow.png", "bow"),
    ("thestringless", "Weapon_The_Stringless.png", "bow"),
    ("theviridescenthunt", "Weapon_The_Viridescent_Hunt.png", "bow"),
    ("windblumeode", "Weapon_Windblume_Ode.png", "bow"),
    ("slingshot", "Weapon_Slingshot.png", "bow"),
    ("sharpshooteroath", "Weapon_Sharpshooter_Oath.png", "bow"),
    ("recurvebow", "Weapon_Recurve_Bow.png", "bow"),
    ("messenger", "Weapon_Messenger.png", "bow"),
    ("ebonybow", "Weapon_Ebony_Bow.png", "bow"),
    ("thunderingpulse", "Weapon_Thundering_Pulse.png", "bow"),
    ("mistsplitterreforged", "Weapon_Mistsplitter_Reforged.png", "sword"),
    ("skywardblade", "Weapon_Skyward_Blade.png", "sword"),
    ("amenomakageuchi", "Weapon_Amenoma_Kageuchi.png", "sword"),
    ("blackclifflongsword", "Weapon_Blackcliff_Longsword.png", "sword"),
    ("theblacksword", "Weapon_The_Black_Sword.png", "sword"),
    ("jadecutter", "Weapon_Primordial_Jade_Cutter.png", "sword"),
    ("engulfinglightning", "Weapon_Engulfing_Lightning.png", "polearm"),
    ("skywardspine", "Weapon_Skyward_Spine.png", "polearm"),
    ("catch", "Weapon_The_Catch.png", "polearm"),
    ("homa", "Weapon_Staff_of_Homa.png", "polearm"),
    ("deathmatch", "Weapon_Deathmatch.png", "polearm"),
    ("primordialjadewingedspear", "Weapon_Primordial_Jade_Winged_Spear.png", "polearm"),
    ("dragonsbane", "Weapon_Dragons_Bane.png", "polearm"),
    ("brokenpines", "Weapon_Song_of_Broken_Pines.png", "claymore"),
    ("redhorn", "ittobis.png", "claymore"),
    ("wolf", "Weapon_Wolfs_Gravestone.png", "claymore"),
    ("sealord", "Weapon_Luxurious_Sea-Lord.png", "claymore"),
    ("whiteblind", "Weapon_Whiteblind.png", "claymore"),
    ("serpent", "Weapon_Serpent_Spine.png", "claymore"),
    ("snowtomb", "Weapon_Snow-Tombed_Starsilver.png", "claymore"),
    ("unforged", "Weapon_The_Unforged.png", "claymore"),
    ("skywardpride", "Weapon_Skyward_Pride.png", "claymore"),
    ("bow", "Icon_Bow.png", "bow"),
    ("sword", "Icon_Sword.png", "sword"),
    ("claymore", "Icon_Claymore.png", "claymore"),
    ("polearm", "Icon_Polearm.png", "polearm"),
    ("polarstar", "Weapon_Polar_Star.png", "bow"),
    ("hamayumi", "Weapon_Hamayumi.png", "bow"),
    ("blacktassel", "Weapon_Black_Tassel.png", "polearm"),
    ("favoniuslance", "Weapon_Favonius_Lance.png", "polearm"),
    ("vortex", "Weapon_Vortex_Vanquisher.png", "polearm"),
    ("kagura", "yaebis.png", "catalyst"),
    ("whitetassel", "Weapon_White_Tassel.png", "polearm"),
    ("dragonspine", "Weapon_Dragonspine_Spear.png", "polearm"),
    ("crescentpike", "Weapon_Crescent_Pike.png", "polearm"),
    ("catalyst", "Icon_Catalyst.png", "catalyst"),
    ("memoryofdust", "Weapon_Memory_of_Dust.png", "catalyst"),
    ("lostprayer", "Weapon_Lost_Prayer_to_the_Sacred_Winds.png", "catalyst"),
    ("skywardatlas", "Weapon_Skyward_Atlas.png", "catalyst"),
    ("widsith", "Weapon_The_Widsith.png", "catalyst"),
    ("haran", "ayatobis.png", "sword"),
    ("sacrificial", "Weapon_Sacrificial_Sword.png", "sword"),
    ("aqua", "yelanbis.png", "bow"),
]

SETS = [
    ("blizzard", "Item_Snowswept_Memory.png"),
    ("troupe", "Item_Troupes_Dawnlight.png"),
    ("royal", "Item_Royal_Flora.png"),
    ("gladiator", "Item_Gladiator_Nostalgia.png"),
    ("maiden", "Item_Maiden's_Distant_Love.png"),
    ("thunderbird", "Item_Thunderbird's_Mercy.png"),
    ("thundersoother", "Item_Thundersoother's_Heart.png"),
    ("reminiscenceofshime", "Item_Reminiscence_of_Shime.png"),
    ("witch", "Item_Witch's_Flower_of_Blaze.png"),
    ("tsuba", "Item_Magnificent_Tsuba.png"),
    ("pale", "Item_Stainless_Bloom.png"),
    ("husk", "Item_Bloom_Times.png"),
    ("blood", "Item_Bloodstained_Flower_of_Iron.png"),
    ("viridescent", "Item_In_Remembrance_of_Viridescent_Fields.png"),
    ("archaic", "Item_Flower_of_Creviced_Cliff.png"),
    ("tenacity", "Item_Flower_of_Accolades.png"),
    ("bolide", "Item_Summer_Night_Bloom.png"),
    ("echo", "Item_Echoes_of_an_Offering.png"),
    ("vermillion", "Item_Vermillion_Hereafter.png"),
    ("heartofdepth", "Item_Gilded_Corsage.png"),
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


def initials(name):
    return "".join(w[0] for w in name.split()).upper()


def portrait(path, name, colour):
    sw = [hexrgb(c) for c in SWATCH[colour]]
    size = 128
    c = Canvas(size, size)
    c.disc(64, 64, 62, sw[2])
    c.disc(64, 64, 56, sw[1])
    ini = initials(name)
    cell = 9 if len(ini) == 1 else 6
    text(c, ini, 64, 64, cell, sw[3])
    c.save(path)


def splash(path, name, colour):
    sw = [hexrgb(c) for c in SWATCH[colour]]
    w, h = 240, 480
    c = Canvas(w, h)
    top, bottom = sw[1], sw[4]
    for y in range(h):
        col = mix(top, bottom, y / (h - 1))
        c.px[y] = [col] * w
    text(c, initials(name), w / 2, h * 0.42, 9, (255, 255, 255, 110))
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


def tile(size, hue, rad, px):
    c = Canvas(size, size, scale=px / size)
    c.rounded_rect(0, 0, size, size, rad, hsv(hue, 0.18, 0.97))
    return c


def weapon_image(path, key, wtype):
    hue = key_hue(key)
    c = tile(96, hue, 12, WEAPON_PX)
    ink = hsv(hue, 0.65, 0.55)
    light = hsv(hue, 0.35, 0.85)
    if key == wtype:  # the custom weapon of a type: neutral tile, same shape
        c = Canvas(96, 96, scale=WEAPON_PX / 96)
        c.rounded_rect(0, 0, 96, 96, 12, (236, 239, 241, 255))
        ink, light = (96, 125, 139, 255), (176, 190, 197, 255)
    if wtype == "bow":  # the right half of a ring, its string and an arrow
        c.shape(lambda x, y: x >= 30 and 30 ** 2 <= (x - 30) ** 2 + (y - 48) ** 2 <= 35 ** 2, ink)
        c.line(30, 16, 30, 80, 2, light)
        c.line(22, 48, 74, 48, 3, ink)
        c.polygon([(74, 43), (84, 48), (74, 53)], ink)
    elif wtype == "sword":
        c.polygon([(70, 16), (78, 18), (40, 62), (34, 56)], light)
        c.line(72, 18, 37, 59, 2, ink)
        c.line(26, 52, 44, 70, 6, ink)
        c.line(30, 66, 20, 76, 6, ink)
    elif wtype == "claymore":
        c.polygon([(66, 12), (82, 16), (46, 64), (32, 50)], light)
        c.line(74, 16, 40, 58, 3, ink)
        c.line(22, 46, 50, 74, 7, ink)
        c.line(32, 64, 18, 78, 8, ink)
    elif wtype == "polearm":
        c.line(18, 80, 68, 30, 5, ink)
        c.polygon([(62, 26), (82, 12), (70, 34)], light)
        c.line(58, 28, 70, 40, 4, ink)
    else:  # catalyst
        c.disc(48, 48, 24, light)
        c.ring(48, 48, 20, 24, ink)
        c.polygon([(48, 34), (58, 48), (48, 62), (38, 48)], ink)
    c.save(path)


def set_image(path, key):
    hue = key_hue(key)
    c = tile(96, hue, 12, SET_PX)
    petal = hsv(hue, 0.55, 0.85)
    ink = hsv(hue, 0.7, 0.55)
    for k in range(5):
        a = k * 2 * math.pi / 5 - math.pi / 2
        c.disc(48 + 18 * math.cos(a), 48 + 18 * math.sin(a), 13, petal)
    c.disc(48, 48, 10, ink)
    c.save(path)


def piece_icon(path, piece):
    ink = (97, 97, 97, 255)
    c = Canvas(64, 64, scale=PIECE_PX / 64)
    if piece == "flower":
        for k in range(5):
            a = k * 2 * math.pi / 5 - math.pi / 2
            c.disc(32 + 12 * math.cos(a), 30 + 12 * math.sin(a), 9, ink)
        c.disc(32, 30, 6, (255, 255, 255, 255))
        c.line(32, 44, 32, 58, 3, ink)
    elif piece == "plume":
        c.shape(lambda x, y: ((x - 32) / 9) ** 2 + ((y - 28) / 20) ** 2 <= 1, ink)
        c.line(32, 14, 32, 58, 2, (255, 255, 255, 255))
        c.line(32, 46, 32, 58, 3, ink)
    elif piece == "sands":
        c.polygon([(16, 8), (48, 8), (34, 32), (48, 56), (16, 56), (30, 32)], ink)
        c.line(14, 8, 50, 8, 3, ink)
        c.line(14, 56, 50, 56, 3, ink)
    elif piece == "goblet":
        c.shape(lambda x, y: y <= 28 and ((x - 32) / 16) ** 2 + ((y - 12) / 18) ** 2 <= 1 and y >= 10, ink)
        c.line(32, 28, 32, 50, 4, ink)
        c.line(20, 54, 44, 54, 4, ink)
    else:  # circlet
        c.polygon([(10, 46), (10, 22), (21, 34), (32, 16), (43, 34), (54, 22), (54, 46)], ink)
        c.disc(32, 38, 4, (255, 255, 255, 255))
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


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    img = os.path.join(root, "images")
    for key, name, colour, icon, splashfile in CHARACTERS:
        portrait(os.path.join(img, icon), name, colour)
        splash(os.path.join(img, splashfile), name, colour)
    for element, (fname, colour) in ELEMENTS.items():
        element_icon(os.path.join(img, fname), element, colour)
    for key, fname, wtype in WEAPONS:
        weapon_image(os.path.join(img, "weapon", fname), key, wtype)
    for key, fname in SETS:
        set_image(os.path.join(img, fname), key)
    for piece, fname in PIECES:
        piece_icon(os.path.join(img, fname), piece)
    showcase_logo(os.path.join(img, "enka.png"))
    app_icon(os.path.join(img, "appicon", "icon1.png"), "#42A5F5", "#1565C0")
    app_icon(os.path.join(img, "appicon", "icon2.png"), "#616161", "#212121")
    print("placeholder art written under", os.path.normpath(img))


if __name__ == "__main__":
    main()
