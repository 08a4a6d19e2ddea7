"""The glyph atlas: 16 x 16 cells, character byte c in column c % 16 and row
c // 16 from the top.

The game measures each glyph's width as the index of the rightmost column of
its cell that has any non-transparent pixel, and advances by exactly that
much. So every glyph is drawn against the left side of its cell with a small
left margin (which becomes the gap between letters), and nothing else is
left in the cell. An empty cell would count as half a cell wide, far too
wide for a word space, so the space cells carry a single pixel of alpha 1/255
(invisible) that sets their width.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .logo import FONT_FILE

ATLAS = 1024
CELL = ATLAS // 16
FONT_PX = 45
BASELINE = 50          # from the top of a cell: caps sit on the cell's middle
LEFT_MARGIN = 4
SPACE_WIDTH = 14


def printable(c):
    return 32 < c < 127 or 160 < c <= 255


def font_atlas():
    font = ImageFont.truetype(FONT_FILE, FONT_PX)
    alpha = np.zeros((ATLAS, ATLAS), dtype=np.uint8)
    for c in range(256):
        x0 = (c % 16) * CELL
        y0 = (c // 16) * CELL
        if c in (32, 160):
            alpha[y0 + BASELINE - 1, x0 + SPACE_WIDTH] = 1
            continue
        if not printable(c):
            continue
        ch = bytes([c]).decode("latin-1")
        img = Image.new("L", (CELL * 2, CELL), 0)
        draw = ImageDraw.Draw(img)
        draw.text((CELL // 2, BASELINE), ch, font=font, fill=255, anchor="ls")
        cell = np.asarray(img)
        cols = np.nonzero(cell.max(axis=0))[0]
        if len(cols) == 0:
            continue
        lsb = cols[0] - CELL // 2
        shift = cols[0] - (LEFT_MARGIN + int(np.clip(lsb, 0, 3)))
        glyph = cell[:, shift:shift + CELL]
        rows = np.nonzero(glyph.max(axis=1))[0]
        used = np.nonzero(glyph.max(axis=0))[0]
        if rows[0] < 1 or rows[-1] > CELL - 2 or used[-1] > CELL - 2:
            raise ValueError("glyph %d does not fit its cell" % c)
        alpha[y0:y0 + CELL, x0:x0 + CELL] = glyph
    rgba = np.zeros((ATLAS, ATLAS, 4), dtype=np.uint8)
    rgba[..., :3] = 255
    rgba[..., 3] = alpha
    return rgba


def glyph_widths(rgba):
    """The width each cell measures to, as the game computes it."""
    a = rgba[..., 3]
    widths = []
    for c in range(256):
        x0, y0 = (c % 16) * CELL, (c // 16) * CELL
        cols = np.nonzero(a[y0:y0 + CELL, x0:x0 + CELL].max(axis=0))[0]
        widths.append(int(cols[-1]) if len(cols) else CELL // 2)
    return widths
