"""Texture maps: uncompressed TGA files for the models and PNG pictures, both
written from plain row lists (row 0 is the top of the picture, texture v 0)."""
import math
import os
import struct
import zlib


class Image:
    def __init__(self, w, h, fill=(255, 255, 255, 255)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c) + ([255] if len(c) == 3 else [])

    def get(self, x, y):
        return self.px[y * self.w + x]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.set(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def shade(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                self.px[y * self.w + x] = [max(0, min(255, int(round(v)))) for v in fn(x, y, self.px[y * self.w + x])]


def write_tga(path, img):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, img.w, img.h, 32, 8)
    rows = []
    for y in range(img.h - 1, -1, -1):
        row = bytearray()
        for x in range(img.w):
            r, g, b, a = img.px[y * img.w + x]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    with open(path, "wb") as out:
        out.write(head + b"".join(rows))


def write_png(path, img):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    raw = bytearray()
    for y in range(img.h):
        raw.append(0)
        for x in range(img.w):
            raw += bytes(img.px[y * img.w + x])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", img.w, img.h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def noise(x, y, seed=0):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


SKIN = (224, 182, 150)
HAIR = (70, 48, 32)


def head_texture(skin=SKIN, hair=HAIR, long_hair=False):
    """Face at u 0.75 (the front), hair over the crown and the back of the head."""
    img = Image(128, 128, skin + (255,))
    W, H = 128, 128

    def f(x, y, c):
        u, v = (x + 0.5) / W, (y + 0.5) / H
        g = 1.0 + 0.05 * (noise(x, y, 3) - 0.5)
        back = math.cos((u - 0.25) * 2 * math.pi)
        hair_line = 0.7 if back < 0.2 else 0.7 - 0.3 * back
        if long_hair:
            hair_line = min(hair_line, 0.6 - 0.55 * max(0.0, back))
        if v > hair_line:
            k = 0.85 + 0.3 * noise(x // 1, y // 3, 5)
            return [hair[0] * k, hair[1] * k, hair[2] * k, 255]
        if v < 0.11:
            return [skin[0] * 0.9, skin[1] * 0.9, skin[2] * 0.9, 255]
        return [skin[0] * g, skin[1] * g, skin[2] * g, 255]
    img.shade(f)
    front = 0.75 * W
    for ex in (-7.5, 7.5):
        img.disc(front + ex, 0.565 * H, 2.4, (250, 250, 250))
        img.disc(front + ex, 0.565 * H, 1.4, (60, 45, 30))
        img.rect(front + ex - 3.5, 0.6 * H, front + ex + 3.5, 0.6 * H + 1.6, hair)
    img.rect(front - 4.5, 0.30 * H, front + 4.5, 0.30 * H + 2, (170, 90, 85))
    return img


def cloth(base, seed, detail=None, size=128):
    """A light cloth map that the material colour tints; detail draws trims."""
    img = Image(size, size, base + (255,))

    def f(x, y, c):
        n = 0.94 + 0.06 * noise(x, y, seed) + 0.03 * math.sin(y * 0.9)
        return [c[0] * n, c[1] * n, c[2] * n, 255]
    img.shade(f)
    if detail:
        detail(img)
    return img


def jacket_front(img):
    w, h = img.w, img.h
    cx = w / 2
    # Two rows of buttons down the front and a belt.
    for i in range(6):
        y = h * (0.30 + 0.1 * i)
        for dx in (-9, 9):
            img.disc(cx + dx, y, 2.3, (235, 200, 90))
    img.rect(0, h * 0.2, w, h * 0.26, (40, 40, 40))
    img.rect(cx - 4, h * 0.2, cx + 4, h * 0.26, (235, 200, 90))
    img.rect(0, h * 0.95, w, h, (230, 230, 230))


def jacket_back(img):
    img.rect(0, img.h * 0.2, img.w, img.h * 0.26, (40, 40, 40))
    img.rect(0, img.h * 0.95, img.w, img.h, (230, 230, 230))


def sleeve(img):
    img.rect(0, img.h * 0.86, img.w, img.h * 0.93, (235, 200, 90))
    img.rect(0, 0, img.w, img.h * 0.05, (235, 200, 90))


def trouser(img):
    # A stripe down the outer seam.
    for u in (0.0, 1.0):
        img.rect(img.w * 0.22, 0, img.w * 0.28, img.h, (200, 200, 200))


def hat_band(img):
    img.rect(0, 0, img.w, img.h * 0.12, (200, 200, 200))
    img.disc(img.w * 0.75, img.h * 0.55, img.w * 0.06, (250, 215, 110))


def shoe(img):
    img.rect(0, 0, img.w, img.h, (30, 30, 32))
    for x in range(img.w):
        for y in range(0, img.h):
            if y % 16 == 0:
                img.set(x, y, (45, 45, 50))


PALETTE = [("brass", (214, 170, 72)), ("silver", (205, 208, 214)), ("black", (28, 28, 30)),
           ("white", (240, 240, 236)), ("wood", (120, 74, 40)), ("grey", (110, 112, 118)),
           ("red", (170, 30, 36)), ("chrome", (235, 238, 242)), ("blue", (40, 60, 140)),
           ("green", (40, 110, 60)), ("gold", (240, 200, 90)), ("cream", (235, 225, 200)),
           ("skin", SKIN), ("darkwood", (80, 48, 28)), ("yellow", (230, 200, 40)), ("steel", (150, 155, 165))]


def palette_uv(name):
    i = [n for n, _ in PALETTE].index(name)
    return ((i % 4 + 0.5) / 4.0, (i // 4 + 0.5) / 4.0)


def palette():
    img = Image(64, 64)
    for i, (_, c) in enumerate(PALETTE):
        x0, y0 = (i % 4) * 16, (i // 4) * 16
        for y in range(16):
            for x in range(16):
                k = 0.93 + 0.07 * noise(x, y, i)
                img.set(x0 + x, y0 + y, (int(c[0] * k), int(c[1] * k), int(c[2] * k)))
    return img


def drum_map(cells, shell=(36, 52, 130)):
    """The drums' own map: a shell colour with a sheen and lugs above, hardware cells below."""
    img = Image(128, 128)
    colours = dict(PALETTE)
    for y in range(96):
        for x in range(128):
            sheen = 0.85 + 0.25 * math.cos((x / 128.0) * 4 * math.pi) ** 2
            c = [min(255, int(ch * sheen)) for ch in shell]
            if x % 16 in (7, 8) and 30 < y < 66:
                c = list(colours["chrome"])
            img.set(x, y, c)
    w = 128 // len(cells)
    for i, name in enumerate(cells):
        img.rect(i * w, 96, (i + 1) * w, 128, colours[name])
    return img
