#!/usr/bin/python3
"""Draws the program icon: a yellow lightning bolt, olive shading, black outline, on a
transparent ground, in the 16-colour palette, at 32 x 32 and 16 x 16; and its alert
variant, the same bolt on a red disc, which the tray shows after an alert.

Usage: draw_icon.py OUTDIR   (writes brownhorn-32.png, brownhorn-16.png,
                              brownhorn-alert-32.png and brownhorn-alert-16.png)
"""
import os
import sys

from PIL import Image, ImageDraw

YELLOW = (255, 255, 0, 255)
OLIVE = (128, 128, 0, 255)
BLACK = (0, 0, 0, 255)
RED = (255, 0, 0, 255)
MAROON = (128, 0, 0, 255)

# Hand-placed at each size: a scaled-down 32 px bolt loses its zigzag at 16 px.
BOLTS = {
    32: [(18, 1), (5, 18), (13, 18), (8, 31), (27, 11), (18, 11), (24, 1)],
    16: [(9, 0), (2, 9), (7, 9), (4, 15), (14, 6), (9, 6), (13, 0)],
}


def draw(size):
    body = Image.new("1", (size, size), 0)
    ImageDraw.Draw(body).polygon(BOLTS[size], fill=1, outline=1)
    inside = lambda x, y: 0 <= x < size and 0 <= y < size and body.getpixel((x, y))
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for y in range(size):
        for x in range(size):
            if not inside(x, y):
                continue
            edge = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            # The light comes from the upper left: the rim toward the lower right is in shade.
            shade = not edge and not (inside(x + 1, y + 1) and inside(x + 2, y) and inside(x, y + 2))
            img.putpixel((x, y), BLACK if edge else OLIVE if shade else YELLOW)
    return img


def draw_alert(size):
    """The bolt on a red disc with a maroon rim: unlike the plain icon at a glance, in
    colour and in outline, on a light or a dark panel."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse((0, 0, size - 1, size - 1), fill=RED, outline=MAROON)
    bolt = draw(size)
    img.alpha_composite(bolt)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for size in BOLTS:
        draw(size).save(os.path.join(out, f"brownhorn-{size}.png"))
        draw_alert(size).save(os.path.join(out, f"brownhorn-alert-{size}.png"))


if __name__ == "__main__":
    main()
