#!/usr/bin/python3
"""Makes the page's icons from the caller's picture: icon-512.png and icon-192.png, the picture
averaged down to each size. Usage: make-icons.py PICTURE.png SITE_DIR (8-bit RGBA, square)."""
import struct
import sys
import zlib
from pathlib import Path


def read_png(path):
    data = Path(path).read_bytes()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += body
        chunks.setdefault(kind, body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f"{path}: not an 8-bit RGBA picture without interlacing")
    raw, stride = zlib.decompress(idat), width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def write_png(path, size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def averaged(width, rows, size):
    """Each output pixel: the mean of the source pixels whose centres fall in it."""
    out = []
    for oy in range(size):
        y0, y1 = oy * width // size, (oy + 1) * width // size
        line = bytearray(size * 4)
        for ox in range(size):
            x0, x1 = ox * width // size, (ox + 1) * width // size
            n = (y1 - y0) * (x1 - x0)
            for ch in range(4):
                total = sum(rows[y][x * 4 + ch] for y in range(y0, y1) for x in range(x0, x1))
                line[ox * 4 + ch] = (total + n // 2) // n
        out.append(line)
    return out


def main():
    picture, site = sys.argv[1], Path(sys.argv[2])
    width, height, rows = read_png(picture)
    if width != height:
        sys.exit(f"{picture}: not square ({width}x{height})")
    for size in (512, 192):
        write_png(site / f"icon-{size}.png", size, averaged(width, rows, size))


if __name__ == "__main__":
    main()
