"""Small toolkit for painting with signed distance fields in numpy.

Shapes are distance fields over a pixel grid (negative inside). They are
combined with smooth unions, turned into anti-aliased coverage, and shaded
as soft, puffy objects lit from the upper left. Colours are linear floats in
0..1 with straight (not premultiplied) alpha.
"""

import numpy as np


class Grid:
    """Pixel-centre coordinates of a picture, x to the right, y downwards."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        ys, xs = np.mgrid[0:height, 0:width].astype(np.float64)
        self.x = xs + 0.5
        self.y = ys + 0.5


def circle(g, cx, cy, r):
    return np.hypot(g.x - cx, g.y - cy) - r


def ellipse(g, cx, cy, rx, ry, angle=0.0):
    """Approximate distance to a rotated ellipse (good near the outline)."""
    c, s = np.cos(angle), np.sin(angle)
    dx, dy = g.x - cx, g.y - cy
    u = (dx * c + dy * s) / rx
    v = (-dx * s + dy * c) / ry
    k = np.hypot(u, v)
    return (k - 1.0) * min(rx, ry)


def capsule(g, ax, ay, bx, by, ra, rb):
    """Segment from a to b whose radius goes from ra to rb."""
    px, py = g.x - ax, g.y - ay
    vx, vy = bx - ax, by - ay
    t = np.clip((px * vx + py * vy) / (vx * vx + vy * vy), 0.0, 1.0)
    d = np.hypot(px - vx * t, py - vy * t)
    return d - (ra + (rb - ra) * t)


def tube(g, points, radii):
    """A chain of tapered capsules through the points (a stalk, a tail)."""
    d = None
    for i in range(len(points) - 1):
        (ax, ay), (bx, by) = points[i], points[i + 1]
        di = capsule(g, ax, ay, bx, by, radii[i], radii[i + 1])
        d = di if d is None else np.minimum(d, di)
    return d


def bezier(p0, p1, p2, n=24):
    """Points along a quadratic Bezier curve."""
    t = np.linspace(0.0, 1.0, n)[:, None]
    p0, p1, p2 = (np.asarray(p, dtype=np.float64) for p in (p0, p1, p2))
    pts = (1 - t) ** 2 * p0 + 2 * (1 - t) * t * p1 + t ** 2 * p2
    return [tuple(p) for p in pts]


def smooth_union(a, b, k):
    h = np.clip(0.5 + 0.5 * (b - a) / k, 0.0, 1.0)
    return b * (1 - h) + a * h - k * h * (1 - h)


def smooth_subtract(a, b, k):
    """a with b carved out."""
    h = np.clip(0.5 - 0.5 * (a + b) / k, 0.0, 1.0)
    return a * (1 - h) + (-b) * h + k * h * (1 - h)


def coverage(d, softness=1.0):
    """Anti-aliased inside-ness of a distance field, 0..1."""
    return np.clip(0.5 - d / softness, 0.0, 1.0)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def puffy_normals(d, depth):
    """Normals of a shape inflated like a cushion: height rises over `depth`
    pixels from the outline inwards."""
    inside = np.clip(-d / depth, 0.0, 1.0)
    h = np.sqrt(1.0 - (1.0 - inside) ** 2) * depth
    gy, gx = np.gradient(h)
    n = np.stack([-gx, -gy, np.ones_like(h)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return n


LIGHT = np.array([-0.45, -0.6, 0.66])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def shade(base, n, ambient=0.35, specular=0.5, shininess=30.0, rim_colour=None, rim=0.0):
    """Lambert plus a Blinn highlight and an optional rim light; base is an
    (h, w, 3) array or a colour."""
    ndl = np.clip(n @ LIGHT, 0.0, 1.0)[..., None]
    half = LIGHT + np.array([0.0, 0.0, 1.0])
    half /= np.linalg.norm(half)
    nh = np.clip(n @ half, 0.0, 1.0)[..., None]
    col = np.asarray(base) * (ambient + (1 - ambient) * ndl) + specular * nh ** shininess
    if rim_colour is not None and rim > 0:
        r = (1.0 - np.clip(n[..., 2:3], 0.0, 1.0)) ** 2
        col = col + rim * r * np.asarray(rim_colour)
    return col


class Layer:
    """An RGBA picture being painted, with straight alpha."""

    def __init__(self, width, height):
        self.rgb = np.zeros((height, width, 3))
        self.a = np.zeros((height, width))

    def over(self, rgb, alpha):
        """Paint rgb (colour or array) with coverage alpha over the layer."""
        alpha = np.clip(alpha, 0.0, 1.0)
        rgb = np.broadcast_to(np.asarray(rgb, dtype=np.float64), self.rgb.shape)
        out_a = alpha + self.a * (1 - alpha)
        safe = np.where(out_a > 1e-6, out_a, 1.0)
        self.rgb = (rgb * alpha[..., None] + self.rgb * (self.a * (1 - alpha))[..., None]) / safe[..., None]
        self.a = out_a

    def to_rgba8(self, edge_colour_fill=True):
        """8-bit RGBA; transparent pixels take the colour of the nearest
        painted ones so that filtering never pulls in dark fringes."""
        rgb = np.clip(self.rgb, 0.0, 1.0)
        if edge_colour_fill:
            rgb = bleed_colour(rgb, self.a)
        out = np.concatenate([rgb, self.a[..., None]], axis=-1)
        return np.round(np.clip(out, 0, 1) * 255).astype(np.uint8)


def bleed_colour(rgb, alpha, iterations=48):
    """Spread the colour of opaque pixels into transparent ones."""
    weight = (alpha > 0.02).astype(np.float64)
    col = rgb * weight[..., None]
    filled = weight.copy()
    out = rgb.copy()
    known = weight > 0
    for _ in range(iterations):
        if known.all():
            break
        c = np.zeros_like(col)
        w = np.zeros_like(filled)
        for dy, dx in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            c += np.roll(np.roll(col, dy, 0), dx, 1)
            w += np.roll(np.roll(filled, dy, 0), dx, 1)
        newly = (~known) & (w > 0)
        col = np.where(newly[..., None], c / np.maximum(w, 1e-9)[..., None], col)
        filled = np.where(newly, 1.0, filled)
        known = known | newly
    out = np.where((alpha > 0.02)[..., None], rgb, np.where(known[..., None], col, rgb))
    return out


def value_noise(width, height, cell, rng, octaves=4, periodic=True):
    """Smooth fractal noise in 0..1, tileable when periodic."""
    total = np.zeros((height, width))
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        c = max(2, int(cell / (2 ** o)))
        gw, gh = max(1, width // c), max(1, height // c)
        lattice = rng.random((gh + 1, gw + 1))
        if periodic:
            lattice[-1, :] = lattice[0, :]
            lattice[:, -1] = lattice[:, 0]
        ys = np.linspace(0, gh, height, endpoint=False)
        xs = np.linspace(0, gw, width, endpoint=False)
        yi, xi = np.floor(ys).astype(int), np.floor(xs).astype(int)
        fy, fx = ys - yi, xs - xi
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        a = lattice[yi][:, xi]
        b = lattice[yi][:, xi + 1]
        c2 = lattice[yi + 1][:, xi]
        d = lattice[yi + 1][:, xi + 1]
        top = a + (b - a) * fx[None, :]
        bot = c2 + (d - c2) * fx[None, :]
        total += amp * (top + (bot - top) * fy[:, None])
        norm += amp
        amp *= 0.5
    return total / norm


def blur(img, radius):
    """Gaussian blur through the FFT (wraps around the borders)."""
    h, w = img.shape[:2]
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.rfftfreq(w)[None, :]
    sigma = radius
    kernel = np.exp(-2 * (np.pi ** 2) * (sigma ** 2) * (fx ** 2 + fy ** 2))
    if img.ndim == 2:
        return np.fft.irfft2(np.fft.rfft2(img) * kernel, s=(h, w))
    out = np.empty_like(img)
    for ch in range(img.shape[2]):
        out[..., ch] = np.fft.irfft2(np.fft.rfft2(img[..., ch]) * kernel, s=(h, w))
    return out


def blur_padded(img, radius):
    """Gaussian blur without wrap-around: pads before blurring."""
    pad = int(radius * 3) + 2
    if img.ndim == 2:
        p = np.pad(img, pad)
    else:
        p = np.pad(img, ((pad, pad), (pad, pad), (0, 0)))
    return blur(p, radius)[pad:-pad, pad:-pad]
