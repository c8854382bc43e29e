"""Independent magnitude spectrum for the output spectrum test, computed with numpy.

Usage: spectrum_reference.py INPUT OUTPUT
INPUT holds a window name on its first line, then the M = 2N samples one per line; OUTPUT gets
the N magnitudes |rfft(w * x)[k]| / sum(w), k = 0 .. N-1, one per line.
"""
import sys

import numpy as np


def window(name, m):
    n = np.arange(m, dtype=np.float64)
    x = 2.0 * np.pi * n / m
    if name == "rectangular":
        return np.ones(m)
    if name == "triangle":
        return 1.0 - np.abs(2.0 * n / m - 1.0)
    if name == "hamming":
        return 0.54 - 0.46 * np.cos(x)
    if name == "hann":
        return 0.5 - 0.5 * np.cos(x)
    if name == "blackman":
        return 0.42 - 0.5 * np.cos(x) + 0.08 * np.cos(2 * x)
    if name == "blackmanharris":
        return 0.35875 - 0.48829 * np.cos(x) + 0.14128 * np.cos(2 * x) - 0.01168 * np.cos(3 * x)
    raise SystemExit("unknown window " + name)


def main():
    with open(sys.argv[1]) as f:
        name = f.readline().strip()
        samples = np.array([float(line) for line in f if line.strip()], dtype=np.float64)
    w = window(name, len(samples))
    bands = len(samples) // 2
    magnitudes = np.abs(np.fft.rfft(w * samples))[:bands] / np.sum(w)
    with open(sys.argv[2], "w") as f:
        f.writelines("%.12e\n" % v for v in magnitudes)


main()
