"""The eight sound effects. Each returns float samples (mono 1-D or stereo
(n, 2)) that start and end at silence; peaks are set per effect so the
frequent menu ticks sit below the gulps and the explosion."""

import numpy as np

from . import synth as s
from .synth import SR


def _t(seconds):
    n = int(seconds * SR)
    return n, np.arange(n) / SR


def glide(f0, f1, n, curve=1.0):
    """Exponential pitch glide from f0 to f1 over n samples."""
    x = np.linspace(0.0, 1.0, n) ** curve
    return f0 * (f1 / f0) ** x


def gulp_blob(f0, f1, seconds, rng, formant=700.0, wet=0.5):
    """One swallow: a round low tone whose pitch falls, a throaty formant
    of filtered noise and a soft wet click at the start."""
    n, t = _t(seconds)
    f = glide(f0, f1, n, 0.6)
    tone = s.sine(f, n) + 0.35 * s.sine(f * 2.01, n) * np.exp(-t / 0.04)
    env = np.sin(np.pi * np.clip(t / seconds, 0, 1)) ** 1.5
    throat = s.spectral(rng.standard_normal(n), s.bandpass_gain(formant * 0.7, formant * 1.4, 2))
    throat *= np.exp(-t / 0.05) * wet / (np.max(np.abs(throat)) + 1e-9)
    click = s.spectral(rng.standard_normal(n), s.bandpass_gain(1500, 4000, 2)) * np.exp(-t / 0.004)
    click *= 0.35 / (np.max(np.abs(click)) + 1e-9)
    return (tone * env + throat * env + click) / 1.6


def sparkle(freqs, spacing, rng, decay=0.12):
    """A quick run of soft bell tones: the 'got it' shimmer after a bite."""
    total = spacing * len(freqs) + decay * 5
    n, t = _t(total)
    out = np.zeros(n)
    for i, f in enumerate(freqs):
        start = int(i * spacing * SR)
        m = n - start
        tt = t[:m]
        mod = np.sin(2 * np.pi * f * 3.0 * tt) * 0.8 * np.exp(-tt / 0.05)
        out[start:] += np.sin(2 * np.pi * f * tt + mod) * s.exp_decay(m, decay, 0.002) * (0.8 ** i)
    return out


def place(parts, seconds):
    n = int(seconds * SR)
    out = np.zeros(n)
    for sound, at, gain in parts:
        a = int(at * SR)
        e = min(n, a + len(sound))
        out[a:e] += gain * sound[:e - a]
    return out


def avale1(rng):
    """A single round gulp with a bright shimmer."""
    g = gulp_blob(330.0, 120.0, 0.2, rng, 650.0)
    sp = sparkle([1318.5, 1760.0], 0.05, rng)
    return place([(g, 0.0, 1.0), (sp, 0.11, 0.22)], 0.75)


def avale2(rng):
    """Two quick swallows, glug-glug."""
    g1 = gulp_blob(260.0, 110.0, 0.13, rng, 560.0, 0.6)
    g2 = gulp_blob(300.0, 130.0, 0.15, rng, 620.0, 0.6)
    sp = sparkle([1174.7, 1568.0, 2093.0], 0.04, rng, 0.1)
    return place([(g1, 0.0, 0.9), (g2, 0.12, 1.0), (sp, 0.22, 0.18)], 0.8)


def avale3(rng):
    """A big 'nom': a low gulp that pops at the end."""
    n, t = _t(0.26)
    f = glide(140.0, 90.0, n, 0.7)
    body = (s.sine(f, n) + 0.4 * s.sine(f * 3.0, n) * np.exp(-t / 0.06)) * np.sin(np.pi * t / 0.26) ** 1.2
    throat = s.spectral(rng.standard_normal(n), s.bandpass_gain(350, 900, 2)) * np.exp(-t / 0.08)
    body = body + 0.4 * throat / (np.max(np.abs(throat)) + 1e-9) * np.sin(np.pi * t / 0.26)
    pn, pt = _t(0.07)
    pop = s.sine(glide(500.0, 1100.0, pn, 0.5), pn) * np.sin(np.pi * pt / 0.07) ** 2
    sp = sparkle([987.8, 1318.5, 1975.5], 0.045, rng, 0.1)
    return place([(body, 0.0, 0.9), (pop, 0.2, 0.6), (sp, 0.25, 0.18)], 0.85)


def explode(rng):
    """Boom, rush and crackle: a sub drop, a noise blast whose filter
    closes, and sparks flying off to both sides."""
    seconds = 2.2
    n, t = _t(seconds)
    boom = s.sine(glide(90.0, 32.0, n, 0.35), n) * s.exp_decay(n, 0.35, 0.003)
    out = np.zeros((n, 2))
    for ch in range(2):
        noise = rng.standard_normal(n)
        bright = s.spectral(noise, s.lowpass_gain(5000.0, 2))
        dark = s.spectral(noise, s.lowpass_gain(500.0, 2))
        k = np.exp(-t / 0.15)
        blast = (bright * k + dark * (1 - k)) * s.exp_decay(n, 0.5, 0.002)
        blast /= np.max(np.abs(blast)) + 1e-9
        crack = np.zeros(n)
        count = 70
        times = np.sort(rng.exponential(0.35, count))
        times = times[times < seconds - 0.1]
        for tc in times:
            i = int(tc * SR)
            m = int(0.006 * SR)
            grain = rng.standard_normal(m) * np.exp(-np.arange(m) / (0.0012 * SR))
            crack[i:i + m] += grain * rng.uniform(0.3, 1.0) * np.exp(-tc / 0.6)
        crack = s.spectral(crack, s.bandpass_gain(1500.0, 9000.0, 1))
        crack /= np.max(np.abs(crack)) + 1e-9
        out[:, ch] = 0.9 * boom + 0.55 * blast + 0.3 * crack
    out = out + 0.35 * s.reverb(out, rng, 1.6, 0.01, 4000.0, 0.35)
    return out


def menu(rng):
    """A soft, short tick-blip for moving through the menu."""
    n, t = _t(0.09)
    f = glide(1500.0, 1250.0, n, 0.3)
    v = s.sine(f, n) + 0.25 * s.sine(f * 2.0, n) * np.exp(-t / 0.01)
    return v * s.exp_decay(n, 0.022, 0.0015)


def menu2(rng):
    """Two rising notes: a setting changed."""
    a = menu_note(880.0, 0.09)
    b = menu_note(1318.5, 0.14)
    return place([(a, 0.0, 0.8), (b, 0.06, 1.0)], 0.22)


def menu_note(f, seconds):
    n, t = _t(seconds)
    v = s.osc("tri", f, n) + 0.2 * s.sine(f * 2, n)
    return v * s.exp_decay(n, seconds * 0.35, 0.002)


def plop(rng):
    """A round mouth pop: pitch springs up then the tone dies quickly."""
    n, t = _t(0.18)
    f = 180.0 + 900.0 * (1 - np.exp(-t / 0.018)) * np.exp(-t / 0.09)
    v = s.sine(f, n) * np.sin(np.pi * np.clip(t / 0.13, 0, 1)) ** 1.2
    v *= np.where(t < 0.13, 1.0, 0.0)
    click = s.spectral(rng.standard_normal(n), s.bandpass_gain(2000, 6000, 2)) * np.exp(-t / 0.0025)
    return v + 0.15 * click / (np.max(np.abs(click)) + 1e-9)


def die(rng):
    """A sad descending wail with a wobble, over a dull thud."""
    seconds = 1.1
    n, t = _t(seconds)
    pitch = 76.0 - 26.0 * (t / seconds) ** 0.8 + 0.6 * np.sin(2 * np.pi * 7.0 * t)
    f = s.midi_hz(pitch)
    amount = np.clip(1.0 - t / seconds, 0, 1)
    v = s.sweep_osc("square", f, n, 500.0, 2500.0, amount)
    v = 0.7 * v + 0.3 * s.osc("saw", f * 0.5, n, 900.0)
    env = s.adsr(n, 0.01, 0.4, 0.7, 0.25, seconds - 0.3)
    thud = s.sine(glide(120.0, 45.0, n, 0.4), n) * s.exp_decay(n, 0.12, 0.002)
    return 0.7 * v * env + 0.8 * thud


# name -> (maker, peak in dBFS, stereo)
EFFECTS = {
    "avale1": (avale1, -2.0),
    "avale2": (avale2, -2.0),
    "avale3": (avale3, -2.0),
    "explode": (explode, -1.0),
    "menu": (menu, -7.0),
    "menu2": (menu2, -6.0),
    "plop": (plop, -3.0),
    "die": (die, -2.0),
}


def render(name, seed):
    maker, peak = EFFECTS[name]
    x = maker(np.random.default_rng(seed))
    x = s.remove_dc(x, 30.0)
    x = s.fade_edges(x, 0.001, 0.02)
    return s.normalise(x, peak)
