"""The splash logo, the camera frame texture, the text fill and the icon."""

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .canvas import (Grid, Layer, blur_padded, blur, capsule, circle, coverage, ellipse,
                     puffy_normals, shade, smoothstep, value_noise, bezier, tube)

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

LOGO_W, LOGO_H = 1024, 512
# The splash draws the eye sockets at these fractions of the logo's
# half-extents (x right, y up from the centre).
LOGO_SOCKETS = [(-0.165, 0.202), (-0.205, 0.195)]


def logo_sockets_px():
    return [((1 + x) * 0.5 * LOGO_W, (1 - y) * 0.5 * LOGO_H) for x, y in LOGO_SOCKETS]


def text_mask(text, size, width, height, centre):
    """Anti-aliased coverage of text, centred on its ink box."""
    font = ImageFont.truetype(FONT_FILE, size)
    img = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(img)
    x0, y0, x1, y1 = draw.textbbox((0, 0), text, font=font)
    cx, cy = centre
    draw.text((cx - (x0 + x1) / 2, cy - (y0 + y1) / 2), text, font=font, fill=255)
    return np.asarray(img, dtype=np.float64) / 255.0


def space_background(width, height, rng):
    g = Grid(width, height)
    v = g.y / height
    top = np.array([0.015, 0.02, 0.06])
    bottom = np.array([0.05, 0.015, 0.08])
    rgb = top * (1 - v[..., None]) + bottom * v[..., None]
    neb = value_noise(width, height, 160, rng, octaves=5)
    neb2 = value_noise(width, height, 90, rng, octaves=4)
    glow = smoothstep(0.45, 0.85, neb)[..., None]
    rgb += glow * np.array([0.12, 0.03, 0.16]) + smoothstep(0.5, 0.9, neb2)[..., None] * np.array([0.0, 0.06, 0.12])
    stars = np.zeros((height, width))
    n = int(width * height / 900)
    ys = rng.integers(0, height, n)
    xs = rng.integers(0, width, n)
    stars[ys, xs] = rng.random(n) ** 3
    stars = blur(stars, 0.7) * 6 + blur(stars, 2.5) * 3
    rgb += stars[..., None] * np.array([0.8, 0.85, 1.0])
    return rgb


def orbivex_logo(seed=5):
    rng = np.random.default_rng(seed)
    w, h = LOGO_W, LOGO_H
    g = Grid(w, h)
    rgb = space_background(w, h, rng)

    # The worm orbits the name on an ellipse, its head at the eye sockets.
    (s1x, s1y), (s2x, s2y) = logo_sockets_px()
    hx, hy = (s1x + s2x) / 2, (s1y + s2y) / 2 + 6.0
    cx, cy, a = 512.0, 318.0, 440.0
    ct = (hx - cx) / a
    t_head = -np.arccos(ct)  # upper half (y grows downwards)
    b = (hy - cy) / np.sin(t_head)
    head_r = 38.0

    balls = []
    t = t_head
    r = head_r
    step_total = 0.0
    while step_total < 2 * np.pi * 0.86 and r > 6.0:
        x, y = cx + a * np.cos(t), cy + b * np.sin(t)
        balls.append((x, y, r))
        # move back along the ellipse by about 0.9 of a radius
        speed = np.hypot(a * np.sin(t), b * np.cos(t))
        dt = (0.95 * r) / speed
        t -= dt
        step_total += dt
        frac = step_total / (2 * np.pi * 0.86)
        r = head_r * (0.62 - 0.42 * frac) if len(balls) > 1 else 26.0

    layer = Layer(w, h)
    glow_acc = np.zeros((h, w))
    glow_col = np.zeros((h, w, 3))
    # draw from the tail to the head so the head is on top
    n = len(balls)
    for i in range(n - 1, -1, -1):
        x, y, r = balls[i]
        f = i / max(1, n - 1)
        col = np.array([1.0, 0.72, 0.2]) * (1 - f) + np.array([0.95, 0.2, 0.75]) * min(1, f * 1.6)
        if f > 0.6:
            k = (f - 0.6) / 0.4
            col = col * (1 - k) + np.array([0.25, 0.45, 1.0]) * k
        d = circle(g, x, y, r)
        cov = coverage(d, 1.2)
        layer.over(col * 0.15, coverage(d - 2.0, 1.2))
        nrm = puffy_normals(d, r)
        layer.over(shade(col, nrm, ambient=0.5, specular=0.8, shininess=20,
                         rim_colour=col * 1.5, rim=0.8), cov)
        glow_acc = np.maximum(glow_acc, cov)
        glow_col = np.where(cov[..., None] > 0, col, glow_col)

    # a face on the head: a smile and two antennae with glowing tips
    for side in (-1, 1):
        base = (hx + side * 16.0, hy - head_r * 0.8)
        tip = (hx + side * 40.0, hy - head_r * 2.0)
        ant = tube(g, bezier(base, (hx + side * 10.0, hy - head_r * 1.7), tip, 12), np.linspace(4.5, 2.5, 12))
        layer.over((0.25, 0.12, 0.05), coverage(ant - 1.5))
        layer.over((1.0, 0.78, 0.3), coverage(ant))
        knob = circle(g, tip[0], tip[1], 7.0)
        layer.over(shade((1.0, 0.95, 0.6), puffy_normals(knob, 7.0), ambient=0.7, specular=0.9), coverage(knob))
        glow_acc = np.maximum(glow_acc, coverage(knob))
    smile = np.abs(circle(g, hx, hy + 8.0, 20.0)) - 2.4
    smile = np.maximum(smile, -(g.y - (hy + 20.0)))
    layer.over((0.3, 0.08, 0.05), coverage(smile))

    # the name, glowing and outlined
    mask = text_mask("ORBIVEX", 150, w, h, (cx, cy + 8))
    text_d = blur_padded(mask, 2.0)
    vert = np.clip((g.y - (cy - 55)) / 125.0, 0, 1)[..., None]
    fill = np.array([0.75, 0.98, 1.0]) * (1 - vert) + np.array([0.15, 0.45, 1.0]) * vert
    sheen = smoothstep(0.02, 0.0, np.abs(g.y - (cy - 10) - 0.12 * (g.x - cx)) / 300.0)[..., None]
    fill = fill + 0.25 * sheen
    # bevel from the blurred mask
    gy, gx = np.gradient(blur_padded(mask, 3.0) * 8.0)
    nrm = np.stack([-gx, -gy, np.ones_like(gx)], axis=-1)
    nrm /= np.linalg.norm(nrm, axis=-1, keepdims=True)
    lit = shade(fill, nrm, ambient=0.6, specular=0.7, shininess=18)

    outline = np.clip(blur_padded(mask, 3.0) * 3.0, 0, 1)
    glow = blur_padded(mask, 14.0) * 1.6 + blur_padded(mask, 40.0) * 1.2
    rgb = rgb + glow[..., None] * np.array([0.1, 0.45, 1.0]) * 0.9
    worm_glow = blur_padded(glow_acc, 10.0)[..., None] * blur_padded(glow_col, 10.0) * 1.2
    rgb = rgb + worm_glow
    # compose: worm behind the text
    rgb = rgb * (1 - layer.a[..., None]) + layer.rgb * layer.a[..., None]
    rgb = rgb * (1 - outline[..., None]) + np.array([0.01, 0.02, 0.08]) * outline[..., None]
    rgb = rgb * (1 - mask[..., None]) + lit * mask[..., None]
    # head again in front of everything (it never meets the text anyway)
    out = np.round(np.clip(rgb, 0, 1) * 255).astype(np.uint8)
    return out


def border_texture(seed=7, size=512):
    """Bright, softly flowing energy for the glowing camera frame; the frame
    colour is multiplied by it, so it stays light with gentle streaks."""
    rng = np.random.default_rng(seed)
    n1 = value_noise(size, size, 128, rng, octaves=5)
    n2 = value_noise(size, size, 48, rng, octaves=3)
    g = Grid(size, size)
    # flowing filaments: bands of a warped sine
    warp = (n1 - 0.5) * 9.0
    filaments = 0.5 + 0.5 * np.sin((g.x + g.y) / size * 2 * np.pi * 6 + warp)
    filaments = filaments ** 6
    v = 0.72 + 0.2 * n2 + 0.12 * filaments
    rgb = np.stack([v * 0.96, v * 0.98, v * 1.0], axis=-1)
    return np.round(np.clip(rgb, 0, 1) * 255).astype(np.uint8)


def fill_texture(seed=9, size=256):
    """The light on the menu letters. The font shader stretches this picture
    over each glyph cell once, so it is laid out like a cell: bright where
    the tops of the letters are, a glossy band a third of the way down the
    capitals, and a gentle fall towards the baseline and below."""
    rng = np.random.default_rng(seed)
    g = Grid(size, size)
    y = g.y / size
    # cap top at 0.27 of the cell, baseline at 0.78 (see font.py)
    v = 0.6 + 0.4 * smoothstep(0.9, 0.3, y)
    v = v + 0.16 * np.exp(-((y - 0.4) / 0.045) ** 2)
    v = v + 0.04 * (value_noise(size, size, 64, rng, octaves=3) - 0.5)
    rgb = np.stack([v * 1.0, v * 0.98, v * 0.93], axis=-1)
    alpha = np.ones((size, size))
    out = np.concatenate([rgb, alpha[..., None]], axis=-1)
    return np.round(np.clip(out, 0, 1) * 255).astype(np.uint8)


MAGENTA = (255, 0, 255)


def _icon_samples(size, ss):
    """The worm head with two eyes at size * ss pixels: colour and coverage."""
    big = size * ss
    g = Grid(big, big)
    layer = Layer(big, big)
    s = big / 32.0
    body = [(7, 25, 5.0), (11, 22, 6.0), (16, 20, 7.0)]
    for x, y, r in body:
        d = circle(g, x * s, y * s, r * s)
        layer.over((0.05, 0.02, 0.1), coverage(d - 1.2 * s, s))
        layer.over(shade((0.95, 0.25, 0.75), puffy_normals(d, r * s), ambient=0.55, specular=0.6), coverage(d, s))
    head = circle(g, 19.5 * s, 13 * s, 10.0 * s)
    layer.over((0.05, 0.02, 0.1), coverage(head - 1.2 * s, s))
    layer.over(shade((1.0, 0.7, 0.2), puffy_normals(head, 10.0 * s), ambient=0.55, specular=0.6), coverage(head, s))
    for ex in (16.2, 22.8):
        w = circle(g, ex * s, 11.5 * s, 3.4 * s)
        layer.over((1, 1, 1), coverage(w, s))
        p = circle(g, (ex + 0.8) * s, 12.0 * s, 1.7 * s)
        layer.over((0.02, 0.02, 0.05), coverage(p, s))
    rgba = layer.to_rgba8(edge_colour_fill=False).astype(np.float64) / 255.0
    # down-sample: colour is averaged over covered samples only
    a = rgba[..., 3].reshape(size, ss, size, ss)
    c = rgba[..., :3].reshape(size, ss, size, ss, 3)
    wsum = a.sum(axis=(1, 3))
    col = (c * a[..., None]).sum(axis=(1, 3)) / np.maximum(wsum, 1e-9)[..., None]
    cov = wsum / (ss * ss)
    return np.clip(col, 0, 1), cov


def icon(size=32):
    """A worm head with two eyes, on magenta where the icon is transparent.
    Edges are hard, as a colour key allows no partial transparency; they are
    smoothed against a dark outline instead of against the magenta."""
    col, cov = _icon_samples(size, 8)
    out = np.zeros((size, size, 3), dtype=np.uint8)
    out[:] = MAGENTA
    solid = cov >= 0.5
    pix = np.round(col * 255).astype(np.uint8)
    # a colour that happens to be magenta would turn transparent
    pix[(pix[..., 0] == 255) & (pix[..., 1] == 0) & (pix[..., 2] == 255)] = (254, 0, 254)
    out[solid] = pix[solid]
    return out


def desktop_icon(size):
    """The same drawing for the desktop's menus: RGBA with smooth edges, at
    any size (the window icon is limited to a colour key)."""
    col, cov = _icon_samples(size, max(2, 256 // size))
    return np.round(np.concatenate([col, cov[..., None]], axis=-1) * 255).astype(np.uint8)
