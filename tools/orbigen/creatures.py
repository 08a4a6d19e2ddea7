"""The three menu creatures, the pupil disc and the menu pointer.

The game draws only the pupils; each creature carries its eye whites at the
places where the menu code draws them. Those places are given in units of the
picture's half-width and half-height from its centre (y up), so they are
converted to pixels here, and the whites are sized so a pupil that turns
fully towards the pointer stays inside them.
"""

import numpy as np

from .canvas import (Grid, Layer, bezier, blur_padded, capsule, circle, coverage,
                     ellipse, puffy_normals, shade, smooth_union, smoothstep, tube,
                     value_noise)

# Creature picture sizes and the eyes the game draws on them:
# (file, width, height, half-height in screen units, [(x, y, size), ...]).
# The width sets how far from the picture's centre the menu puts the eyes:
# the side creatures are narrow, upright pictures so that their eyes (and the
# left one's stalks) keep out of the menu's column of text.
CREATURES = {
    "lefti": (460, 768, 0.7, [(-0.098, 0.9, 0.0495), (0.77, 0.555, 0.0495)]),
    "bottomi": (1024, 512, 0.4, [(-0.185, 0.405, 0.088), (-0.29, 0.5, 0.088)]),
    "righti": (464, 768, 0.6, [(-0.682, 0.255, 0.11), (-0.63, 0.03, 0.11)]),
}

# Transparent pixels kept around every creature: the picture's edges can be
# on screen, and a painted edge pixel would be stretched or cut off there.
CLEAR_MARGIN = 4

# The pupil sprite is a disc whose alpha is full up to this fraction of its
# half-size, so its visible radius is a little smaller than the quad.
PUPIL_VISIBLE = 0.85


def eye_pixels(name):
    """Centres and white radii, in pixels, of a creature's two eyes."""
    width, height, half_h, eyes = CREATURES[name]
    px_per_unit = height / (2.0 * half_h)
    out = []
    for ex, ey, size in eyes:
        cx = (1.0 + ex) * 0.5 * width
        cy = (1.0 - ey) * 0.5 * height
        pupil = 0.5 * size * half_h * px_per_unit          # half-size of the pupil quad
        travel = 0.3 * size * px_per_unit                  # furthest the pupil turns
        white = PUPIL_VISIBLE * pupil + travel + 0.12 * pupil + 3.0
        out.append((cx, cy, white))
    return out


def paint_eye_whites(layer, g, eyes, lid_colour, lid_width):
    """Eyeballs: coloured lid rings, then dark outlines, then the shaded
    whites, each step for both eyes, so eyes that touch merge cleanly and
    neither covers the other's white."""
    # the menu draws creatures at 1.2 times their colour: keep the bodies
    # below that headroom, the whites may go to full white
    layer.rgb = layer.rgb * 0.83
    for cx, cy, r in eyes:
        lid = circle(g, cx, cy, r + lid_width)
        layer.over(np.asarray(lid_colour) * 0.25, coverage(lid - 2.5))
        n = puffy_normals(lid, lid_width + r * 0.4)
        layer.over(shade(lid_colour, n, ambient=0.45, specular=0.35), coverage(lid))
    whites = [circle(g, cx, cy, r) for cx, cy, r in eyes]
    for white in whites:
        layer.over((0.08, 0.05, 0.08), coverage(white - 2.0))
    for (cx, cy, r), white in zip(eyes, whites):
        inner = np.clip(-white / r, 0.0, 1.0)
        tone = 0.80 + 0.20 * np.sqrt(inner)
        col = np.stack([tone * 1.0, tone * 0.99, tone * 0.96], axis=-1)
        layer.over(col, coverage(white))


def finish(layer, open_edge=None):
    """The whole creature lies inside its picture with a clear margin, so
    no straight cut or stretched edge shows wherever the picture lands;
    except on open_edge, which always lies off screen."""
    m = CLEAR_MARGIN
    edges = {"top": layer.a[:m], "bottom": layer.a[-m:], "left": layer.a[:, :m], "right": layer.a[:, -m:]}
    touched = [name for name, strip in edges.items() if strip.max() > 0.0 and name != open_edge]
    if touched:
        raise ValueError("creature touches the %s edge of its picture" % " and ".join(touched))
    return layer.to_rgba8()


def body_paint(layer, g, d, base, belly=None, spots=None, depth=60.0, rim=(0.6, 0.9, 1.0)):
    """Outline, shaded body, optional belly tint and spots."""
    layer.over((0.04, 0.02, 0.06), coverage(d - 5.0, 1.5))
    n = puffy_normals(d, depth)
    col = np.broadcast_to(np.asarray(base, dtype=np.float64), d.shape + (3,)).copy()
    if belly is not None:
        mask, bcol = belly
        col = col * (1 - mask[..., None]) + np.asarray(bcol) * mask[..., None]
    if spots is not None:
        mask, scol = spots
        col = col * (1 - mask[..., None]) + np.asarray(scol) * mask[..., None]
    layer.over(shade(col, n, ambient=0.38, specular=0.45, shininess=24, rim_colour=rim, rim=0.55),
               coverage(d))


def spot_mask(g, d, rng, count, rmin, rmax, inset):
    """Round spots scattered inside a shape, soft-edged."""
    m = np.zeros_like(d)
    inside = np.argwhere(d < -inset)
    if len(inside) == 0:
        return m
    for _ in range(count):
        y, x = inside[rng.integers(len(inside))]
        r = rng.uniform(rmin, rmax)
        m = np.maximum(m, coverage(circle(g, x + 0.5, y + 0.5, r), 2.0))
    return m * coverage(d + inset * 0.5, 4.0)


def mouth(layer, g, cx, cy, w, h, angle, teeth=2):
    """A smiling open mouth with a tongue and small teeth."""
    d = ellipse(g, cx, cy, w, h, angle)
    # keep the lower half of the ellipse: a grin
    c, s = np.cos(angle), np.sin(angle)
    up = (g.x - cx) * s - (g.y - cy) * c   # distance above the mouth's axis
    d = np.maximum(d, up - h * 0.15)
    layer.over((0.05, 0.01, 0.03), coverage(d - 3.0))
    layer.over((0.22, 0.03, 0.08), coverage(d))
    tongue = ellipse(g, cx + w * 0.15 * c, cy + h * 0.75, w * 0.5, h * 0.45, angle)
    layer.over((0.85, 0.3, 0.4), coverage(np.maximum(tongue, d + 1.5)))
    for i in range(teeth):
        t = -0.45 + 0.9 * i / max(1, teeth - 1) if teeth > 1 else 0.0
        tx = cx + t * w * c
        ty = cy + t * w * s + h * 0.12
        tooth = capsule(g, tx, ty - h * 0.05, tx, ty + h * 0.22, w * 0.09, w * 0.05)
        layer.over((0.97, 0.95, 0.88), coverage(np.maximum(tooth, d + 1.0)))


def left_creature(seed=11):
    """A plump slug-like thing, eyes on two stalks reaching up and right."""
    width, height, _, _ = CREATURES["lefti"]
    g = Grid(width, height)
    rng = np.random.default_rng(seed)
    eyes = eye_pixels("lefti")
    (e1x, e1y, r1), (e2x, e2y, r2) = eyes
    layer = Layer(width, height)

    body = ellipse(g, 200, 560, 180, 150, -0.12)
    body = smooth_union(body, ellipse(g, 290, 470, 120, 105, -0.3), 60)
    stalk1 = tube(g, bezier((230, 430), (170, 230), (e1x, e1y + r1 * 0.6)), np.linspace(40, 16, 24))
    stalk2 = tube(g, bezier((320, 440), (420, 330), (e2x - r2 * 0.3, e2y + r2 * 0.6)), np.linspace(42, 16, 24))
    shape = smooth_union(smooth_union(body, stalk1, 30), stalk2, 30)

    base = np.array([0.22, 0.78, 0.52])
    belly = np.clip(smoothstep(0.0, 1.0, (g.y - 580) / 130.0), 0, 1) * coverage(body + 30, 40)
    spots = 0.6 * spot_mask(g, body, rng, 12, 8, 18, 36)
    body_paint(layer, g, shape, base, belly=(belly, (0.75, 0.92, 0.55)),
               spots=(spots, (0.14, 0.52, 0.5)), depth=80.0)
    mouth(layer, g, 265, 595, 80, 48, -0.3, teeth=2)
    # cheek blush
    layer.over((1.0, 0.45, 0.55), 0.3 * coverage(ellipse(g, 175, 560, 32, 18, -0.3), 24))
    paint_eye_whites(layer, g, eyes, base * 1.05, 9.0)
    return finish(layer)


def bottom_creature(seed=23):
    """A round frog-like head rising from the bottom edge, eyes close together."""
    width, height, _, _ = CREATURES["bottomi"]
    g = Grid(width, height)
    rng = np.random.default_rng(seed)
    eyes = eye_pixels("bottomi")
    (e1x, e1y, r1), (e2x, e2y, r2) = eyes
    layer = Layer(width, height)

    head = ellipse(g, 470, 420, 300, 250, 0.08)
    bumps = np.minimum(circle(g, e1x, e1y, r1 + 24), circle(g, e2x, e2y, r2 + 24))
    shape = smooth_union(head, bumps, 40)
    # a little arm waving on the right
    arm = tube(g, bezier((700, 400), (800, 330), (820, 250)), np.linspace(36, 26, 24))
    hand = circle(g, 822, 238, 34)
    arm = smooth_union(arm, hand, 12)
    shape_all = smooth_union(shape, arm, 25)

    base = np.array([1.0, 0.5, 0.16])
    belly = coverage(ellipse(g, 500, 560, 210, 160), 60)
    spots = 0.65 * spot_mask(g, head, rng, 14, 8, 20, 30)
    body_paint(layer, g, shape_all, base, belly=(belly, (1.0, 0.82, 0.45)),
               spots=(spots, (0.85, 0.28, 0.1)), depth=70.0, rim=(1.0, 0.8, 0.6))
    mouth(layer, g, 450, 300, 120, 60, -0.12, teeth=2)
    layer.over((1.0, 0.3, 0.35), 0.35 * coverage(ellipse(g, 600, 270, 40, 22, -0.1), 28))
    paint_eye_whites(layer, g, eyes, base * 1.05, 8.0)
    return finish(layer, open_edge="bottom")


def right_creature(seed=37):
    """A shaggy blue beast standing upright, big eyes stacked on its left."""
    width, height, _, _ = CREATURES["righti"]
    g = Grid(width, height)
    rng = np.random.default_rng(seed)
    eyes = eye_pixels("righti")
    layer = Layer(width, height)

    head = ellipse(g, 225, 330, 180, 190, 0.1)
    shape = smooth_union(head, ellipse(g, 250, 545, 170, 180, 0.0), 120)
    # shaggy outline: small noisy tufts along the edge
    tufts = value_noise(width, height, 22, rng, octaves=2)
    shape = shape + 11.0 * (tufts - 0.5) * smoothstep(-30, 10, shape)
    horn1 = tube(g, bezier((170, 175), (110, 80), (170, 28)), np.linspace(34, 7, 24))
    horn2 = tube(g, bezier((310, 165), (330, 60), (410, 48)), np.linspace(34, 7, 24))
    horns = np.minimum(horn1, horn2)

    layer.over((0.04, 0.02, 0.06), coverage(horns - 5.0, 1.5))
    n = puffy_normals(horns, 25)
    layer.over(shade((0.95, 0.9, 0.75), n, ambient=0.4, specular=0.6), coverage(horns))

    base = np.array([0.45, 0.4, 1.0])
    # soft fur tones: the menu's sharpening makes fine grain look like noise
    fur = value_noise(width, height, 36, rng, octaves=3)
    col = base[None, None, :] * (0.88 + 0.24 * fur[..., None])
    belly = 0.6 * coverage(ellipse(g, 270, 600, 130, 110), 80)
    col = col * (1 - belly[..., None]) + np.array([0.62, 0.62, 1.0]) * belly[..., None]
    layer.over((0.04, 0.02, 0.06), coverage(shape - 5.0, 1.5))
    nn = puffy_normals(shape, 90)
    layer.over(shade(col, nn, ambient=0.38, specular=0.3, shininess=16, rim_colour=(1.0, 0.7, 1.0), rim=0.6),
               coverage(shape))
    mouth(layer, g, 185, 505, 95, 55, 0.25, teeth=3)
    layer.over((1.0, 0.45, 0.7), 0.35 * coverage(ellipse(g, 300, 420, 36, 22, 0.2), 26))
    paint_eye_whites(layer, g, eyes, base * 1.1, 10.0)
    return finish(layer)


def eye_disc(size=128):
    """White disc with a soft edge; tinted by the vertex colour in the game."""
    g = Grid(size, size)
    r = np.hypot(g.x - size / 2, g.y - size / 2) / (size / 2)
    alpha = 1.0 - smoothstep(PUPIL_VISIBLE - 0.1, 0.98, r)
    tone = 1.0 - 0.12 * smoothstep(0.3, PUPIL_VISIBLE, r)
    rgb = np.stack([tone, tone, tone], axis=-1)
    out = np.concatenate([rgb, alpha[..., None]], axis=-1)
    return np.round(np.clip(out, 0, 1) * 255).astype(np.uint8)


# The pointer picture covers 0.34 screen units; the mouse position is at the
# picture's horizontal centre, 0.068 units above its middle, and the pointer's
# own eye sits 0.0085 left and 0.0765 below its middle, 0.017 units in radius.
POINTER_SIZE = 256
POINTER_UNITS = 0.34


def pointer_points(size=POINTER_SIZE):
    px = size / POINTER_UNITS
    tip = (size / 2.0, size / 2.0 - 0.068 * px)
    eye = (size / 2.0 - 0.0085 * px, size / 2.0 + 0.0765 * px)
    return tip, eye, 0.017 * px


def pointer(pressed, size=POINTER_SIZE):
    """A little comet-shaped creature pointing up, its tip on the hot spot."""
    g = Grid(size, size)
    (tx, ty), (ex, ey), er = pointer_points(size)
    layer = Layer(size, size)
    squash = 1.12 if pressed else 1.0
    body_r = 32.0 * squash
    bx, by = ex + 2.0, ey + 2.0
    head = circle(g, bx, by, body_r)
    cone = capsule(g, tx, ty + 3.0, bx, by - 4.0, 1.5, body_r * 0.78)
    shape = smooth_union(head, cone, 10)
    # wiggly tail below
    tail = tube(g, [(bx + 4, by + body_r * 0.6), (bx + 16, by + 42), (bx + 4, by + 56), (bx + 12, by + 64)],
                [13 * squash, 9, 5, 2.0])
    shape = smooth_union(shape, tail, 8)

    glow_col = np.array([0.35, 0.85, 1.0]) if not pressed else np.array([0.6, 0.95, 1.0])
    glow = blur_padded(coverage(shape), 9.0)
    layer.over(glow_col, np.clip(glow * (1.3 if pressed else 0.9), 0, 1) * 0.8)
    if pressed:
        ring = np.abs(circle(g, tx, ty, 17.0)) - 2.2
        layer.over((0.85, 1.0, 1.0), coverage(ring, 1.2) * 0.9)
        for k in range(8):
            a = k * np.pi / 4 + np.pi / 8
            sx, sy = tx + 26 * np.cos(a), ty + 26 * np.sin(a)
            spark = capsule(g, sx, sy, sx + 8 * np.cos(a), sy + 8 * np.sin(a), 2.2, 0.8)
            layer.over((1.0, 1.0, 0.8), coverage(spark))
    layer.over((0.02, 0.04, 0.1), coverage(shape - 3.0, 1.2))
    n = puffy_normals(shape, 22)
    base = np.array([0.3, 0.75, 1.0]) if not pressed else np.array([0.5, 0.9, 1.0])
    tipglow = smoothstep(60.0, 0.0, np.hypot(g.x - tx, g.y - ty))[..., None]
    col = base * (1 - tipglow) + np.array([1.0, 1.0, 0.85]) * tipglow
    layer.over(shade(col, n, ambient=0.45, specular=0.7, shininess=30), coverage(shape))
    # socket for the eye the game draws on top
    layer.over((0.03, 0.02, 0.08), coverage(circle(g, ex, ey, er + 4.0)))
    return layer.to_rgba8()
