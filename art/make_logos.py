#!/usr/bin/env python3
"""Draws the plug-ins' logo bitmaps (our own pictures) as uncompressed Windows BMP files.

    vornak_logo.bmp   141 x 56, 8 bits per pixel: corvane, dravick and fennock
    brisvel_logo.bmp  141 x 56, 8 bits per pixel
    quillan_about.bmp 258 x 71, 4 bits per pixel

Run it from this folder; the BMP files are committed, so the build needs no Python.
"""
import struct

FONT = {  # 5 x 7 capitals, one string of five bits per row
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    ' ': ["00000"] * 7,
}


def draw_text(pixels, width, height, text, left, top, scale, colour):
    x = left
    for letter in text:
        for row, bits in enumerate(FONT[letter]):
            for column, bit in enumerate(bits):
                if bit != '1':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        px, py = x + column * scale + dx, top + row * scale + dy
                        if 0 <= px < width and 0 <= py < height:
                            pixels[py][px] = colour
        x += 6 * scale


def write_bmp(path, width, height, bits_per_pixel, palette, pixels):
    colours = 1 << bits_per_pixel
    palette = (palette + [(0, 0, 0)] * colours)[:colours]
    stride = ((width * bits_per_pixel + 31) // 32) * 4
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        if bits_per_pixel == 8:
            row = bytes(pixels[y])
        else:
            row = bytearray()
            for x in range(0, width, 2):
                high = pixels[y][x]
                low = pixels[y][x + 1] if x + 1 < width else 0
                row.append((high << 4) | low)
            row = bytes(row)
        rows.append(row + b'\0' * (stride - len(row)))
    image = b''.join(rows)
    header_size = 14 + 40 + 4 * colours
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits_per_pixel, 0, len(image),
                       2835, 2835, colours, 0)
    file_header = struct.pack('<2sIHHI', b'BM', header_size + len(image), 0, 0, header_size)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    with open(path, 'wb') as out:
        out.write(file_header + info + table + image)


def vornak_logo():
    width, height = 141, 56
    # 0..63: a blue ramp for the background, 64: white, 65: orange
    palette = [(10, 20 + i, 60 + 3 * i) for i in range(64)] + [(255, 255, 255), (250, 150, 40)]
    pixels = [[min(63, (x + 2 * y) * 64 // (width + 2 * height)) for x in range(width)]
              for y in range(height)]
    for y in range(8, 48):  # a diamond mark on the left
        half = 20 - abs(y - 28)
        for x in range(26 - half, 26 + half):
            pixels[y][x] = 65
    draw_text(pixels, width, height, "VORNAK", 50, 21, 2, 64)
    write_bmp('vornak_logo.bmp', width, height, 8, palette, pixels)


def brisvel_logo():
    width, height = 141, 56
    palette = [(40 + 2 * i, 40 + i, 20) for i in range(64)] + [(255, 255, 230), (120, 200, 120)]
    pixels = [[(x * 64) // width for x in range(width)] for y in range(height)]
    for row in range(3):  # the nine tiles
        for column in range(3):
            for y in range(8 + row * 14, 8 + row * 14 + 12):
                for x in range(6 + column * 14, 6 + column * 14 + 12):
                    pixels[y][x] = 65 if (row + column) % 2 == 0 else 64
    draw_text(pixels, width, height, "BRISVEL", 52, 21, 2, 64)
    write_bmp('brisvel_logo.bmp', width, height, 8, palette, pixels)


def quillan_about():
    width, height = 258, 71
    # 16 colours: a ramp from a dark start colour to a light end colour, and white text
    palette = [(20 + 14 * i, 10 + 8 * i, 80 + 10 * i) for i in range(15)] + [(255, 255, 255)]
    pixels = [[min(14, x * 15 // width) for x in range(width)] for y in range(height)]
    draw_text(pixels, width, height, "QUILLAN", 45, 21, 4, 15)
    write_bmp('quillan_about.bmp', width, height, 4, palette, pixels)


if __name__ == '__main__':
    vornak_logo()
    brisvel_logo()
    quillan_about()
