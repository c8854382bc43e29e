#!/usr/bin/python3
"""Draws the app's pictures as PNG files: anti-aliased shapes from distance functions.

Run by make-media.sh; needs only Debian's python3 and python3-numpy. The output is the same on
every run, so the committed files can be checked by regenerating them.
"""
import struct
import sys
import zlib
from pathlib import Path

import numpy as np

SAMPLES = 4  # supersampling per axis


def grid(width, height):
    """Sample positions in pixels, SAMPLES x SAMPLES per pixel."""
    ys, xs = np.mgrid[0:height * SAMPLES, 0:width * SAMPLES].astype(np.float64)
    return (xs + 0.5) / SAMPLES, (ys + 0.5) / SAMPLES


def coverage(mask, width, height):
    """The fraction of each pixel's samples inside the mask."""
    return mask.reshape(height, SAMPLES, width, SAMPLES).mean(axis=(1, 3))


def rgba(width, height, layers):
    """Paints layers (coverage, (r, g, b, a) 0..255 or a per-pixel array) over transparency."""
    out = np.zeros((height, width, 4))
    for cover, color in layers:
        color = np.broadcast_to(np.asarray(color, dtype=np.float64), (height, width, 4))
        alpha = cover * color[..., 3] / 255.0
        out[..., :3] = out[..., :3] * (1 - alpha[..., None]) + color[..., :3] * alpha[..., None]
        out[..., 3] = out[..., 3] * (1 - alpha) + 255.0 * alpha
    return np.clip(np.rint(out), 0, 255).astype(np.uint8)


def write_png(path, pixels):
    """Writes RGBA pixels as a PNG file: with a palette when they have at most 256 colours (the
    shapes' 17 levels of coverage, the backdrops' rows), which is a quarter of the bytes to inflate
    and three times faster to read than RGBA, and a smaller file."""
    height, width, _ = pixels.shape
    colours, indices = np.unique(pixels.reshape(-1, 4).view(np.uint32), return_inverse=True)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    if len(colours) <= 256:
        palette = colours.view(np.uint8).reshape(-1, 4)
        rows = indices.astype(np.uint8).reshape(height, width)
        colour_type = 3
        tables = chunk(b"PLTE", palette[:, :3].tobytes())
        if (palette[:, 3] != 255).any():
            tables += chunk(b"tRNS", palette[:, 3].tobytes())
    else:
        rows, colour_type, tables = pixels.reshape(height, width * 4), 6, b""
    raw = b"".join(b"\x00" + row.tobytes() for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + tables
                           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rounded_rect(xs, ys, left, top, right, bottom, radius):
    cx = np.clip(xs, left + radius, right - radius)
    cy = np.clip(ys, top + radius, bottom - radius)
    return (xs - cx) ** 2 + (ys - cy) ** 2 <= radius ** 2


def disc(size):
    xs, ys = grid(size, size)
    r = size / 2
    return rgba(size, size, [(coverage((xs - r) ** 2 + (ys - r) ** 2 <= (r - 1) ** 2, size, size), (255, 255, 255, 255))])


def pill(width, height):
    xs, ys = grid(width, height)
    return rgba(width, height, [(coverage(rounded_rect(xs, ys, 1, 1, width - 1, height - 1, height / 2 - 1), width, height),
                                 (255, 255, 255, 255))])


def caller(size):
    """A head-and-shoulders portrait on a round, warm background."""
    xs, ys = grid(size, size)
    r = size / 2
    inside = (xs - r) ** 2 + (ys - r) ** 2 <= (r - 2) ** 2
    head = (xs - r) ** 2 + (ys - 0.40 * size) ** 2 <= (0.19 * size) ** 2
    shoulders = ((xs - r) / (0.36 * size)) ** 2 + ((ys - 0.98 * size) / (0.33 * size)) ** 2 <= 1
    shade = np.linspace(0, 1, size)[:, None] * np.ones((1, size))
    background = np.stack([250 - 60 * shade, 170 - 70 * shade, 90 + 40 * shade, np.full_like(shade, 255)], axis=-1)
    return rgba(size, size, [(coverage(inside, size, size), background),
                             (coverage(inside & (head | shoulders), size, size), (255, 244, 230, 255))])


def handset(size, degrees):
    """A telephone handset: a thick arc with a rounded pad at each end, turned by degrees."""
    xs, ys = grid(size, size)
    c = size / 2
    t = np.radians(degrees)
    u = (xs - c) * np.cos(t) + (ys - c) * np.sin(t)
    v = -(xs - c) * np.sin(t) + (ys - c) * np.cos(t) - 0.25 * size
    radius = np.hypot(u, v)
    angle = np.degrees(np.arctan2(-v, u))
    arc = (radius >= 0.30 * size) & (radius <= 0.40 * size) & (angle >= 35) & (angle <= 145)
    pads = np.zeros_like(arc)
    for end in (30, 150):
        a = np.radians(end)
        px, py = 0.36 * size * np.cos(a), -0.36 * size * np.sin(a)
        pads |= ((u - px) / (0.12 * size)) ** 2 + ((v - py) / (0.09 * size)) ** 2 <= 1
    return rgba(size, size, [(coverage(arc | pads, size, size), (255, 255, 255, 255))])


def video_camera(size):
    """The app's mark: a video camera on a rounded tile."""
    xs, ys = grid(size, size)
    tile = rounded_rect(xs, ys, 2, 2, size - 2, size - 2, 0.22 * size)
    body = rounded_rect(xs, ys, 0.18 * size, 0.32 * size, 0.64 * size, 0.68 * size, 0.06 * size)
    lens = (xs >= 0.62 * size) & (xs <= 0.84 * size) & (np.abs(ys - 0.5 * size) <= (xs - 0.62 * size) * 0.8 + 0.06 * size)
    lens &= np.abs(ys - 0.5 * size) <= 0.18 * size
    top = np.linspace(0, 1, size)[:, None] * np.ones((1, size))
    gradient = np.stack([40 + 20 * top, 200 - 60 * top, 120 - 20 * top, np.full_like(top, 255)], axis=-1)
    return rgba(size, size, [(coverage(tile, size, size), gradient),
                             (coverage(tile & (body | lens), size, size), (255, 255, 255, 255))])


def backdrop(width, height, top_color, bottom_color):
    t = np.linspace(0, 1, height)[:, None, None] * np.ones((1, width, 1))
    top, bottom = np.array(top_color, dtype=np.float64), np.array(bottom_color, dtype=np.float64)
    return rgba(width, height, [(np.ones((height, width)), top + (bottom - top) * t)])


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "disc.png", disc(256))
    write_png(out / "pill.png", pill(480, 128))
    write_png(out / "caller.png", caller(512))
    write_png(out / "answer.png", handset(192, 135))
    write_png(out / "hang-up.png", handset(192, 0))
    write_png(out / "logo.png", video_camera(320))
    write_png(out / "menu-backdrop.png", backdrop(90, 160, (24, 34, 64, 255), (70, 30, 90, 255)))
    write_png(out / "call-backdrop.png", backdrop(90, 160, (18, 22, 30, 255), (40, 60, 70, 255)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / "pictures")
