#!/usr/bin/env python3
"""Draws the crash reporter's two pictures (cry.png, bug.png) into this folder.

Plain Python (zlib only), so the pictures can be made again anywhere:
    python3 crashreport/Resources/make_pictures.py
"""
import math
import os
import struct
import zlib

SIZE = 64


def png(path, pixels):
    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def canvas():
    return [[(0, 0, 0, 0) for _ in range(SIZE)] for _ in range(SIZE)]


def disc(img, cx, cy, r, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            # 4x4 supersampling for smooth edges
            inside = sum(1 for sy in range(4) for sx in range(4)
                         if (x + (sx + .5) / 4 - cx) ** 2 + (y + (sy + .5) / 4 - cy) ** 2 <= r * r)
            if inside:
                a = colour[3] * inside / 16
                old = img[y][x]
                oa = old[3] / 255
                na = a / 255
                out_a = na + oa * (1 - na)
                mix = [int((colour[i] * na + old[i] * oa * (1 - na)) / out_a) if out_a else 0 for i in range(3)]
                img[y][x] = (*mix, int(out_a * 255))


def arc(img, cx, cy, r, start, end, width, colour):
    steps = 20
    for i in range(steps + 1):
        t = start + (end - start) * i / steps
        disc(img, cx + r * math.cos(t), cy + r * math.sin(t), width / 2, colour)


def cry():
    img = canvas()
    disc(img, 32, 32, 30, (250, 200, 60, 255))     # face
    disc(img, 22, 26, 4, (60, 40, 20, 255))        # eyes
    disc(img, 42, 26, 4, (60, 40, 20, 255))
    disc(img, 20, 36, 3, (80, 160, 240, 255))      # tears
    disc(img, 19, 41, 2.5, (80, 160, 240, 255))
    arc(img, 32, 52, 12, math.pi * 1.2, math.pi * 1.8, 3, (60, 40, 20, 255))  # frown
    return img


def bug():
    img = canvas()
    dark = (40, 40, 40, 255)
    for side in (-1, 1):                           # legs
        for k, y in enumerate((26, 34, 42)):
            for s in range(12):
                disc(img, 32 + side * (10 + s), y + (k - 1) * s * 0.4, 1.5, dark)
    disc(img, 32, 38, 14, (200, 40, 40, 255))      # body
    disc(img, 32, 20, 8, dark)                     # head
    for y in range(26, 52):                        # wing line
        disc(img, 32, y, 0.8, dark)
    disc(img, 26, 34, 3, dark)                     # spots
    disc(img, 38, 34, 3, dark)
    disc(img, 27, 44, 2.5, dark)
    disc(img, 37, 44, 2.5, dark)
    return img


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    png(os.path.join(here, 'cry.png'), cry())
    png(os.path.join(here, 'bug.png'), bug())
