#!/usr/bin/env python3
"""Writes 8-bit PNGs (as rsvg-convert makes them) as GIF files with a palette of
their own colours: exact when a picture has at most 256, else the fewest low bits
of each channel are dropped until it fits. Transparent parts are laid on white,
or, with --transparent, pixels below half opacity become the GIF's transparent
colour and the rest are laid on the --matte colour (hex RRGGBB, white by default).
With --bmp the pictures are written as 24-bit BMP files instead, laid on the matte.
Usage: png2gif.py [--transparent] [--matte RRGGBB] [--bmp] FILE.png..."""
import struct
import sys
import zlib


def read_png(path, transparent=False, matte=(255, 255, 255)):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, chunks, idat = 8, {}, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IDAT':
            idat += body
        else:
            chunks[kind] = body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', chunks[b'IHDR'])
    assert depth == 8 and colour in (2, 6) and interlace == 0, path
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    # Transparent parts are laid on white (or the matte), as a viewer shows them.
    pixels = []
    for line in rows:
        for x in range(width):
            r, g, b = line[x * bpp:x * bpp + 3]
            alpha = line[x * bpp + 3] if bpp == 4 else 255
            if transparent and alpha < 128:
                pixels.append(None)
                continue
            pixels.append(tuple((v * alpha + m * (255 - alpha)) // 255 for v, m in zip((r, g, b), matte)))
    return width, height, pixels


def palette_of(pixels, room=256):
    for drop in range(0, 8):
        keep = 255 ^ ((1 << drop) - 1)
        half = (1 << drop) >> 1
        reduced = [None if p is None else tuple(min(255, (v & keep) + half) for v in p) for p in pixels]
        colours = sorted(set(p for p in reduced if p is not None))
        if len(colours) <= room:
            return colours, reduced
    raise ValueError('too many colours')


def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {(i,): i for i in range(clear)}
    size, next_code = min_size + 1, end + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8

    emit(clear)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            size, next_code = min_size + 1, end + 1
        current = (index,)
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 255)
    return bytes(out)


def write_gif(path, width, height, pixels):
    clear = any(p is None for p in pixels)
    colours, reduced = palette_of(pixels, 255 if clear else 256)
    lookup = {c: i for i, c in enumerate(colours)}
    # One more entry, after the real colours, stands for the transparent pixels.
    see_through = len(colours)
    if clear:
        colours = colours + [(0, 0, 0)]
    bits = max(2, (len(colours) - 1).bit_length())
    table = b''.join(bytes(c) for c in colours) + b'\0' * (3 * ((1 << bits) - len(colours)))
    data = lzw([see_through if p is None else lookup[p] for p in reduced], bits)
    blocks = b''.join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    with open(path, 'wb') as f:
        f.write(b'GIF89a' + struct.pack('<HHBBB', width, height, 0x80 | (bits - 1) << 4 | (bits - 1), 0, 0))
        f.write(table)
        if clear:
            f.write(b'\x21\xf9\x04\x01\x00\x00' + bytes([see_through]) + b'\x00')
        f.write(b',' + struct.pack('<HHHHB', 0, 0, width, height, 0) + bytes([bits]) + blocks + b'\0;')


def write_bmp(path, width, height, pixels, matte):
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for p in pixels[y * width:(y + 1) * width]:
            r, g, b = matte if p is None else p
            line += bytes((b, g, r))
        rows.append(bytes(line) + b'\0' * (stride - len(line)))
    body = b''.join(rows)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 54 + len(body), 0, 0, 54))
        f.write(struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0))
        f.write(body)


args = sys.argv[1:]
transparent, matte, bmp = False, (255, 255, 255), False
while args and args[0].startswith('--'):
    option = args.pop(0)
    if option == '--transparent':
        transparent = True
    elif option == '--matte':
        value = args.pop(0)
        matte = tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
    elif option == '--bmp':
        bmp = True
for name in args:
    if bmp:
        write_bmp(name[:-4] + '.bmp', *read_png(name, transparent, matte), matte)
    else:
        write_gif(name[:-4] + '.gif', *read_png(name, transparent, matte))
