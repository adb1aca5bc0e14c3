#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether a screenshot holds a kept image pixel for pixel: find_image.py SCREENSHOT IMAGE [X,Y,W,H]
# (the rectangle of IMAGE to look for; all of it when none). Prints where it lies and exits 0, or
# exits 1. Pixels come through ImageMagick as 8-bit RGB.
import subprocess
import sys


def rgb(path, crop=None):
    args = ["convert", path]
    if crop:
        x, y, w, h = crop
        args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    size = subprocess.run(["convert", *args[1:], "-format", "%w %h", "info:"],
                          capture_output=True, check=True, text=True).stdout.split()
    data = subprocess.run([*args, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return int(size[0]), int(size[1]), data


def find(screen, image):
    sw, sh, s = screen
    w, h, d = image
    first = d[:w * 3]
    for y in range(sh - h + 1):
        line = s[y * sw * 3:(y + 1) * sw * 3]
        at = line.find(first)
        while at >= 0:
            if at % 3 == 0:
                x = at // 3
                if all(s[((y + r) * sw + x) * 3:((y + r) * sw + x + w) * 3] == d[r * w * 3:(r + 1) * w * 3]
                       for r in range(1, h)):
                    return x, y
            at = line.find(first, at + 1)
    return None


crop = tuple(int(v) for v in sys.argv[3].split(",")) if len(sys.argv) > 3 else None
where = find(rgb(sys.argv[1]), rgb(sys.argv[2], crop))
if where is None:
    sys.exit(1)
print(f"{where[0]},{where[1]}")
