#!/usr/bin/env python3
"""Draws the launcher's artwork and writes it as the files that launcher.rc
includes: home_page.bmp (bitmap 109, 200 x 40, 24-bit, the home-page link),
the same picture drawn at 1.5 and 2 times that size for screens of 144 and 192
DPI (home_page_150.bmp, 300 x 60, and home_page_200.bmp, 400 x 80), and
launcher.ico (icon group 117: 16 x 16 and 32 x 32, 24-bit).

With --game-icon PATH it writes instead the icon of the test game program,
a different picture of the same sizes, so that tests can tell them apart.

Run: python3 make_artwork.py            (from this folder)
"""
import struct
import sys

CREAM = (255, 249, 227)
ORANGE = (232, 122, 36)
DARK = (92, 52, 20)
WHITE = (255, 255, 255)
BLUE = (40, 96, 200)
GREEN = (40, 160, 72)

# The home-page picture at each size the launcher picks from by the
# screen's DPI (96, 144, 192): bitmaps 109, 110 and 111 of launcher.rc.
HOME_PAGE_SCALES = [("home_page.bmp", 1), ("home_page_150.bmp", 1.5), ("home_page_200.bmp", 2)]

# 5 x 7 capitals for the caption of the picture.
FONT = {
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    " ": ["00000"] * 7,
}


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def fill_rect(pixels, x0, y0, x1, y1, colour):
    for y in range(max(y0, 0), min(y1, len(pixels))):
        for x in range(max(x0, 0), min(x1, len(pixels[0]))):
            pixels[y][x] = colour


def text(pixels, x, y, word, scale, colour):
    for ch in word:
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    fill_rect(pixels, x + col * scale, y + row * scale,
                              x + (col + 1) * scale, y + (row + 1) * scale, colour)
        x += 6 * scale


def scaled(value, scale):
    """A coordinate of the 1x drawing at scale, to the nearest pixel."""
    return int(value * scale + 0.5)


def home_page_picture(scale):
    """The home-page link at scale 1, 1.5 or 2: one drawing in the
    coordinates of the 200 x 40 picture, each size drawn from it anew."""
    w, h = scaled(200, scale), scaled(40, scale)
    margin, radius, rim = scaled(2, scale), 6 * scale, 2 * scale
    p = canvas(w, h, CREAM)
    # A rounded orange plate with a darker rim.
    for y in range(margin, h - margin):
        for x in range(margin, w - margin):
            dx = min(x - margin, w - margin - 1 - x)
            dy = min(y - margin, h - margin - 1 - y)
            if dx < radius and dy < radius and (radius - dx) ** 2 + (radius - dy) ** 2 > radius**2:
                continue
            edge = dx < rim or dy < rim
            shade = int(30 * y / h)
            base = DARK if edge else (ORANGE[0], min(255, ORANGE[1] + shade), ORANGE[2])
            p[y][x] = base
    # A house: a roof whose half-width grows by one unit per unit down from
    # its apex at (22.5, 8), then walls and a door.
    for y in range(scaled(8, scale), scaled(20, scale)):
        half = (y + 0.5) / scale - 8
        fill_rect(p, scaled(22.5 - half, scale), y, scaled(22.5 + half, scale), y + 1, WHITE)
    fill_rect(p, scaled(13, scale), scaled(20, scale), scaled(32, scale), scaled(33, scale), WHITE)
    fill_rect(p, scaled(20, scale), scaled(25, scale), scaled(25, scale), scaled(33, scale), ORANGE)
    text(p, scaled(44, scale), scaled(13, scale), "HOME PAGE", scaled(2, scale), WHITE)
    return p


def launcher_icon(size):
    p = canvas(size, size, WHITE)
    c = (size - 1) / 2
    r = size / 2 - 0.5
    for y in range(size):
        for x in range(size):
            if (x - c) ** 2 + (y - c) ** 2 <= r * r:
                p[y][x] = BLUE
    # A "start" triangle pointing right.
    left, right = size * 3 // 8, size * 3 // 4
    for y in range(size // 4, size - size // 4):
        reach = (size // 4 - abs(y - size // 2)) * 2
        for x in range(left, min(left + max(reach, 0), right)):
            p[y][x] = WHITE
    return p


def game_icon(size):
    p = canvas(size, size, GREEN)
    fill_rect(p, size // 4, size // 4, size * 3 // 4, size * 3 // 4, WHITE)
    return p


def dib_rows(pixels):
    """Bottom-up BGR rows padded to 4 bytes."""
    out = b""
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        out += line + b"\0" * ((4 - len(line) % 4) % 4)
    return out


def bmp(pixels):
    w, h = len(pixels[0]), len(pixels)
    data = dib_rows(pixels)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data


def ico(images):
    entries, blobs = b"", b""
    offset = 6 + 16 * len(images)
    for pixels in images:
        size = len(pixels)
        xor = dib_rows(pixels)
        mask_row = ((size + 31) // 32) * 4
        mask = b"\0" * (mask_row * size)  # every pixel opaque
        info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(xor) + len(mask),
                           0, 0, 0, 0)
        blob = info + xor + mask
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + entries + blobs


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--game-icon":
        with open(sys.argv[2], "wb") as f:
            f.write(ico([game_icon(16), game_icon(32)]))
        return
    for name, scale in HOME_PAGE_SCALES:
        with open(name, "wb") as f:
            f.write(bmp(home_page_picture(scale)))
    with open("launcher.ico", "wb") as f:
        f.write(ico([launcher_icon(16), launcher_icon(32)]))


if __name__ == "__main__":
    main()
