#!/usr/bin/env python3
"""The seven outline corners of every base style class, worked out in double precision from the
outline's plain description: back corners (+-a/2, b), widest corners (+-(a/2 - h cot H), b + h),
front corners (+-(x2 - s cot S), b + h + s) and the apex (0, b + h + s + |x1| tan F).
Prints one line per corner: class, corner number, x, y."""
import math

# class: backWidth, backY, heelLength, sideLength, frontAngle, sideAngle, heelAngle
CLASSES = {
    "ParallelUpDescriptor": (100, -20, 20, 60, 25, 65, 115),
    "ParallelDownDescriptor": (100, -20, 20, 60, 25, 65, 115),
    "ABOUpDescriptor": (100, -20, 20, 60, 30, 70, 120),
    "ABODownDescriptor": (100, -20, 20, 60, 30, 65, 120),
    "ABO2013UpDescriptor": (90, -20, 11.78, 30, 25, 65, 115),
    "ABO2013DownDescriptor": (90, -20, 11.78, 30, 25, 55, 115),
    "RickettsUpDescriptor": (100, -20, 20, 60, 35, 70, 125),
    "RickettsDownDescriptor": (100, -20, 20, 60, 25, 55, 125),
    "TweedUpDescriptor": (100, -20, 20, 60, 30, 65, 125),
    "TweedDownDescriptor": (100, -20, 20, 60, 30, 60, 125),
}


def cot(degrees):
    return 1.0 / math.tan(math.radians(degrees))


def corners(a, b, h, s, front, side, heel):
    x3, y3 = a / 2, b
    x2, y2 = a / 2 - h * cot(heel), b + h
    x1, y1 = x2 - s * cot(side), b + h + s
    y0 = y1 + abs(x1) * math.tan(math.radians(front))
    return [(0.0, y0), (x1, y1), (x2, y2), (x3, y3), (-x3, y3), (-x2, y2), (-x1, y1)]


for name, values in CLASSES.items():
    for k, (x, y) in enumerate(corners(*values)):
        print(f"{name} {k} {x:.9f} {y:.9f}")
