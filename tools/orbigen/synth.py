"""Sound synthesis: band-limited wavetable oscillators, envelopes, drums,
spectral filters, delay, reverb and a peak limiter, all on numpy arrays of
float samples at 44.1 kHz. Mono signals are 1-D, stereo ones (n, 2).
"""

import numpy as np

SR = 44100
TABLE = 4096


def midi_hz(m):
    return 440.0 * 2.0 ** ((np.asarray(m, dtype=np.float64) - 69.0) / 12.0)


# ---------------------------------------------------------------- oscillators

_tables = {}


def wavetable(kind, f0, cutoff):
    """One period of a band-limited waveform whose harmonics are shaped by a
    soft low-pass at `cutoff` Hz. Peak-normalised."""
    key = (kind, int(round(f0 * 4)), int(round(cutoff / 10)))
    if key in _tables:
        return _tables[key]
    kmax = max(1, min(TABLE // 2 - 1, int(19000.0 / max(f0, 1.0))))
    k = np.arange(1, kmax + 1, dtype=np.float64)
    if kind == "saw":
        amp = 1.0 / k
    elif kind == "square":
        amp = np.where(k % 2 == 1, 1.0 / k, 0.0)
    elif kind == "pulse":
        amp = np.abs(np.sin(np.pi * k * 0.22)) / k
    elif kind == "tri":
        amp = np.where(k % 2 == 1, (-1.0) ** ((k - 1) // 2) / k ** 2, 0.0)
    elif kind == "organ":
        amp = np.zeros_like(k)
        for h, a in ((1, 1.0), (2, 0.6), (3, 0.35), (4, 0.25), (6, 0.12), (8, 0.08)):
            if h <= kmax:
                amp[h - 1] = a
    else:  # sine
        amp = np.zeros_like(k)
        amp[0] = 1.0
    amp = amp / np.sqrt(1.0 + (k * f0 / cutoff) ** 4)
    spectrum = np.zeros(TABLE // 2 + 1, dtype=np.complex128)
    spectrum[1:kmax + 1] = -1j * amp
    wave = np.fft.irfft(spectrum, TABLE)
    wave /= np.max(np.abs(wave)) + 1e-12
    wave = np.append(wave, wave[0])
    _tables[key] = wave
    return wave


def osc(kind, freq, n, cutoff=20000.0, phase=0.0):
    """n samples of a wavetable oscillator; freq is a number or an array."""
    freq = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    table = wavetable(kind, float(np.max(freq)), cutoff)
    ph = (phase + np.concatenate([[0.0], np.cumsum(freq[:-1])]) / SR) % 1.0
    pos = ph * TABLE
    i = pos.astype(np.int64)
    f = pos - i
    return table[i] * (1 - f) + table[i + 1] * f


def sweep_osc(kind, freq, n, dark, bright, amount, phase=0.0):
    """An oscillator whose brightness follows `amount` (0..1 per sample),
    made by cross-fading a dark and a bright table of the same phase."""
    a = osc(kind, freq, n, dark, phase)
    b = osc(kind, freq, n, bright, phase)
    return a + (b - a) * amount


def sine(freq, n, phase=0.0):
    freq = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    ph = 2 * np.pi * (np.concatenate([[0.0], np.cumsum(freq[:-1])]) / SR) + phase
    return np.sin(ph)


# ------------------------------------------------------------------ envelopes

def adsr(n, attack, decay, sustain, release, gate):
    """Attack/decay/sustain/release; the note is held for `gate` seconds and
    the release follows. Always starts and ends at zero."""
    t = np.arange(n) / SR
    a = max(attack, 0.002)
    env = np.where(t < a, t / a, sustain + (1 - sustain) * np.exp(-(t - a) / max(decay, 1e-4)))
    held = np.minimum(t, gate)
    level_at_gate = np.where(gate < a, gate / a, sustain + (1 - sustain) * np.exp(-(gate - a) / max(decay, 1e-4)))
    rel = level_at_gate * np.exp(-(t - gate) / max(release, 1e-4) * 3.0)
    env = np.where(t <= gate, env, rel)
    del held
    fade = min(n, int(0.004 * SR))
    if fade > 0:
        env[-fade:] *= np.linspace(1.0, 0.0, fade)
    return env


def exp_decay(n, tau, attack=0.001):
    t = np.arange(n) / SR
    env = np.exp(-t / tau)
    na = max(1, int(attack * SR))
    env[:na] *= np.linspace(0.0, 1.0, na)
    fade = min(n, int(0.004 * SR))
    env[-fade:] *= np.linspace(1.0, 0.0, fade)
    return env


def note_length(gate, release):
    return int((gate + release + 0.01) * SR)


# -------------------------------------------------------------------- filters

def spectral(x, gain_fn):
    """Filter a (short or long) signal by a zero-phase gain over frequency.
    The signal is padded so nothing wraps round."""
    x = np.asarray(x, dtype=np.float64)
    n = x.shape[0]
    size = 1 << int(np.ceil(np.log2(n + 4096)))
    freqs = np.fft.rfftfreq(size, 1.0 / SR)
    g = gain_fn(freqs)
    if x.ndim == 1:
        return np.fft.irfft(np.fft.rfft(x, size) * g, size)[:n]
    out = np.empty_like(x)
    for ch in range(x.shape[1]):
        out[:, ch] = np.fft.irfft(np.fft.rfft(x[:, ch], size) * g, size)[:n]
    return out


def lowpass_gain(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / fc) ** (2 * order))


def highpass_gain(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (fc / np.maximum(f, 1e-3)) ** (2 * order))


def bandpass_gain(lo, hi, order=2):
    return lambda f: highpass_gain(lo, order)(f) * lowpass_gain(hi, order)(f)


def shelf_gain(low_fc, low_db, high_fc, high_db):
    gl, gh = 10 ** (low_db / 20.0), 10 ** (high_db / 20.0)
    def gain(f):
        f = np.maximum(f, 1e-3)
        return (1 + (gl - 1) / (1 + (f / low_fc) ** 2)) * (1 + (gh - 1) / (1 + (high_fc / f) ** 2))
    return gain


def peak_gain(fc, q, db):
    g = 10 ** (db / 20.0)
    return lambda f: 1.0 + (g - 1.0) * np.exp(-0.5 * (np.log2(np.maximum(f, 1.0) / fc) * q) ** 2)


# ---------------------------------------------------------------------- drums

def kick(rng, tone=1.0, length=0.45):
    n = int(length * SR)
    t = np.arange(n) / SR
    f = 44.0 + 120.0 * np.exp(-t / 0.03) + 40.0 * np.exp(-t / 0.006)
    body = sine(f, n) * exp_decay(n, 0.22 * tone, 0.0015)
    body = np.tanh(1.8 * body) / np.tanh(1.8)
    click = spectral(rng.standard_normal(n) * exp_decay(n, 0.004, 0.0005), bandpass_gain(1500, 6000))
    out = body + 0.35 * click / (np.max(np.abs(click)) + 1e-9)
    return out / np.max(np.abs(out))


def snare(rng, tone=200.0, snap=1.0, length=0.35):
    n = int(length * SR)
    body = (sine(tone * (1 + 0.3 * np.exp(-np.arange(n) / SR / 0.01)), n) * 0.8
            + sine(tone * 1.65, n) * 0.35) * exp_decay(n, 0.05, 0.001)
    noise = spectral(rng.standard_normal(n), bandpass_gain(1200, 9000)) * exp_decay(n, 0.11 * snap, 0.001)
    noise /= np.max(np.abs(noise)) + 1e-9
    out = 0.6 * body + 0.8 * noise
    return out / np.max(np.abs(out))


def clap(rng, length=0.4):
    n = int(length * SR)
    t = np.arange(n) / SR
    env = np.zeros(n)
    for k, off in enumerate((0.0, 0.011, 0.023)):
        env += np.where(t >= off, np.exp(-(t - off) / 0.006), 0.0) * (0.8 if k < 2 else 1.0)
    env += np.where(t >= 0.03, 0.55 * np.exp(-(t - 0.03) / 0.12), 0.0)
    noise = spectral(rng.standard_normal(n), bandpass_gain(900, 5000, 2)) * env
    fade = int(0.004 * SR)
    noise[-fade:] *= np.linspace(1, 0, fade)
    noise[:20] *= np.linspace(0, 1, 20)
    return noise / np.max(np.abs(noise))


def metal(n, rng):
    """Six detuned square waves: the metallic ring of cymbals and hats."""
    out = np.zeros(n)
    for f in (205.3, 304.4, 369.6, 522.7, 540.0, 800.0):
        out += np.sign(sine(f * 1.7, n, rng.uniform(0, 6.28)))
    return out


def hat(rng, open_=False, length=None):
    tau = 0.16 if open_ else 0.028
    n = int((length or (0.5 if open_ else 0.09)) * SR)
    src = 0.6 * metal(n, rng) + 0.8 * rng.standard_normal(n)
    out = spectral(src, bandpass_gain(7000, 15000, 3)) * exp_decay(n, tau, 0.0008)
    return out / np.max(np.abs(out))


def crash(rng, length=2.2):
    n = int(length * SR)
    src = 0.4 * metal(n, rng) + rng.standard_normal(n)
    out = spectral(src, bandpass_gain(3500, 14000, 2)) * exp_decay(n, 0.6, 0.002)
    return out / np.max(np.abs(out))


def shaker(rng, length=0.08):
    n = int(length * SR)
    t = np.arange(n) / SR
    env = np.sin(np.pi * np.clip(t / length, 0, 1)) ** 3
    out = spectral(rng.standard_normal(n), bandpass_gain(5000, 12000, 2)) * env
    return out / np.max(np.abs(out))


def tom(rng, pitch=110.0, length=0.5):
    n = int(length * SR)
    t = np.arange(n) / SR
    f = pitch * (1 + 0.6 * np.exp(-t / 0.04))
    out = sine(f, n) * exp_decay(n, 0.18, 0.0015)
    out += 0.1 * spectral(rng.standard_normal(n), bandpass_gain(300, 3000)) * exp_decay(n, 0.03)
    return out / np.max(np.abs(out))


# ---------------------------------------------------------------------- mixing

def pan_gains(pan):
    """Equal-power pan: -1 left, +1 right."""
    a = (pan + 1) * np.pi / 4
    return np.cos(a), np.sin(a)


class Bus:
    """A stereo buffer that sounds are added into at given times."""

    def __init__(self, seconds):
        self.data = np.zeros((int(seconds * SR) + 1, 2))

    def add(self, sound, at, gain=1.0, pan=0.0):
        start = max(0, int(round(at * SR)))
        if start >= len(self.data):
            return
        if sound.ndim == 1:
            gl, gr = pan_gains(pan)
            sound = np.stack([sound * gl, sound * gr], axis=-1)
        end = min(len(self.data), start + len(sound))
        self.data[start:end] += gain * sound[:end - start]

    def __iadd__(self, other):
        self.data += other.data
        return self


def delay(x, seconds, feedback, taps=8, ping_pong=True, tone=4000.0):
    """Feedback delay, each repeat quieter and a little darker than the one
    before; odd repeats swap sides (ping-pong). Done in the frequency domain
    as the sum of the repeats' transfer functions."""
    n = len(x)
    d = int(seconds * SR)
    size = 1 << int(np.ceil(np.log2(n + 4096)))
    f = np.fft.rfftfreq(size, 1.0 / SR)
    lp = lowpass_gain(tone, 1)(f)
    same = np.zeros_like(f, dtype=np.complex128)
    cross = np.zeros_like(f, dtype=np.complex128)
    g = 1.0
    for k in range(1, taps + 1):
        g *= feedback
        if k * d >= n:
            break
        h = g * lp ** ((k + 1) // 2) * np.exp(-2j * np.pi * f * k * d / SR)
        if ping_pong and k % 2 == 1:
            cross += h
        else:
            same += h
    left = np.fft.rfft(x[:, 0], size)
    right = np.fft.rfft(x[:, 1], size)
    out = np.empty_like(x)
    out[:, 0] = np.fft.irfft(same * left + cross * right, size)[:n]
    out[:, 1] = np.fft.irfft(same * right + cross * left, size)[:n]
    return out


def reverb(x, rng, seconds=2.4, predelay=0.02, brightness=6000.0, tail=0.45):
    """Convolution with decaying stereo noise that darkens as it fades."""
    n = int(seconds * SR)
    t = np.arange(n) / SR
    ir = np.zeros((n, 2))
    for ch in range(2):
        noise = rng.standard_normal(n)
        bright = spectral(noise, lowpass_gain(brightness, 1))
        dark = spectral(noise, lowpass_gain(brightness * 0.25, 1))
        mixw = np.clip(t / seconds * 1.5, 0, 1)
        ir[:, ch] = (bright * (1 - mixw) + dark * mixw) * np.exp(-t / tail)
    pd = int(predelay * SR)
    ir = np.concatenate([np.zeros((pd, 2)), ir])
    ir[:int(0.003 * SR) + pd] *= 0.0
    ir /= np.sqrt(np.sum(ir ** 2) / 2)
    size = 1 << int(np.ceil(np.log2(len(x) + len(ir))))
    out = np.empty_like(x)
    mono = x if x.ndim == 1 else None
    for ch in range(2):
        src = mono if mono is not None else x[:, ch]
        out_full = np.fft.irfft(np.fft.rfft(src, size) * np.fft.rfft(ir[:, ch], size), size)
        if x.ndim == 1:
            if ch == 0:
                res = np.empty((len(x), 2))
            res[:, ch] = out_full[:len(x)]
        else:
            out[:, ch] = out_full[:len(x)]
    return res if x.ndim == 1 else out


def duck_envelope(length, times, depth=0.5, release=0.18):
    """Gain that dips at each of `times` (seconds) and recovers: the pumping
    of a compressor keyed by the kick drum."""
    n = length
    env = np.ones(n)
    idx = np.array([int(t * SR) for t in times if t * SR < n], dtype=np.int64)
    if len(idx) == 0:
        return env
    pos = np.arange(n)
    last = np.searchsorted(idx, pos, side="right") - 1
    since = np.where(last >= 0, (pos - idx[np.maximum(last, 0)]) / SR, 10.0)
    attack = 0.004
    shape = np.where(since < attack, since / attack, np.exp(-(since - attack) / release))
    shape = np.where(last >= 0, shape, 0.0)
    return 1.0 - depth * shape


def limiter(x, ceiling=0.89, window=0.004, release=0.08):
    """Look-ahead peak limiter: the gain never lets a sample pass the
    ceiling and changes smoothly, so nothing clips and nothing clicks."""
    peak = np.max(np.abs(x), axis=1) if x.ndim == 2 else np.abs(x)
    w = max(1, int(window * SR))
    n = len(peak)
    pad = (-n) % w
    blocks = np.concatenate([peak, np.zeros(pad)]).reshape(-1, w).max(axis=1)
    # each block's need also covers its neighbours (look-ahead)
    need = np.maximum(blocks, np.maximum(np.roll(blocks, 1), np.roll(blocks, -1)))
    gain_b = np.minimum(1.0, ceiling / np.maximum(need, 1e-9))
    # release: gain may rise only slowly
    k = np.exp(-w / SR / release)
    g = gain_b.copy()
    for i in range(1, len(g)):
        g[i] = min(gain_b[i], g[i - 1] * k + (1 - k) * 1.0) if g[i - 1] < 1 else gain_b[i]
    # backward pass: start reducing ahead of a peak
    for i in range(len(g) - 2, -1, -1):
        g[i] = min(g[i], g[i + 1] ** 0.85 if g[i + 1] < 1 else 1.0)
    centres = (np.arange(len(g)) + 0.5) * w
    gain = np.interp(np.arange(n), centres, g)
    out = x * (gain[:, None] if x.ndim == 2 else gain)
    # the interpolated gain can overshoot between block centres: make sure
    m = np.max(np.abs(out))
    if m > ceiling:
        out *= ceiling / m
    return out


def normalise(x, peak_db):
    target = 10 ** (peak_db / 20.0)
    return x * (target / (np.max(np.abs(x)) + 1e-12))


def remove_dc(x, fc=20.0):
    return spectral(x - np.mean(x, axis=0), highpass_gain(fc, 2))


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n_in, n_out = int(fade_in * SR), int(fade_out * SR)
    x = x.copy()
    ramp_in = np.linspace(0.0, 1.0, n_in)
    ramp_out = np.linspace(1.0, 0.0, n_out)
    if x.ndim == 2:
        ramp_in, ramp_out = ramp_in[:, None], ramp_out[:, None]
    x[:n_in] *= ramp_in
    x[len(x) - n_out:] *= ramp_out
    return x
