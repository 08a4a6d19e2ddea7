"""The three background tracks.

Each track is written like a small tracker song: a key, a tempo, an eight-bar
chord loop, a drum pattern per instrument on a 16-step grid, a bass rhythm,
and a lead melody built from hand-written one-bar figures. A figure's notes
are scale steps above the root of the bar's chord, so the same figure
follows the harmony as a sequence; the octave of each bar is chosen to keep
the line close to the note before it. Sections switch parts on and off.
"""

import numpy as np

from . import synth as s
from .synth import SR

MINOR = [0, 2, 3, 5, 7, 8, 10]
MAJOR = [0, 2, 4, 5, 7, 9, 11]


def degree_midi(tonic, scale, d):
    return tonic + 12 * (d // 7) + scale[d % 7]


def closest_octave(m, ref, lo, hi):
    cands = [m + 12 * k for k in range(-4, 5) if lo <= m + 12 * k <= hi]
    if not cands:
        return m
    return min(cands, key=lambda c: abs(c - ref))


def bar_octave(notes, ref, lo, hi):
    """Octave shift for a bar of melody: the whole bar inside lo..hi if it
    can be, and its first note as close as possible to the last one played."""
    def cost(k):
        shifted = [n + 12 * k for n in notes]
        over = sum(max(0, lo - n) + max(0, n - hi) for n in shifted)
        return (over, abs(shifted[0] - ref))
    return 12 * min(range(-4, 5), key=cost)


def steps(pattern):
    """'x..x' strings to the 16th-note steps that are set, with accents for X."""
    out = []
    for i, ch in enumerate(pattern.replace(" ", "")):
        if ch in "xX":
            out.append((i, 1.0 if ch == "X" else 0.75))
        elif ch == "o":
            out.append((i, 0.45))
    return out


class Song:
    """Shared machinery: timing, voicing, instruments and the final mix."""

    def __init__(self, bpm, tonic, scale, progression, sections, seed):
        self.bpm = bpm
        self.beat = 60.0 / bpm
        self.tonic = tonic
        self.scale = scale
        self.progression = progression
        self.sections = sections
        self.rng = np.random.default_rng(seed)
        self.bars = sum(b for _, b, _ in sections)
        self.length = self.bars * 4 * self.beat + 5.0
        self.dry = s.Bus(self.length)       # drums and bass: not pumped
        self.pumped = s.Bus(self.length)    # pads, arps: ducked by the kick
        self.lead = s.Bus(self.length)      # goes through the delay
        self.send = s.Bus(self.length)      # reverb send
        self.kicks = []
        self.swing = 0.0

    # timing
    def at(self, bar, step16):
        t = (bar * 16 + step16) * self.beat / 4
        if int(step16) % 2 == 1:
            t += self.swing * self.beat / 4
        return t

    def chord_of(self, bar):
        return self.progression[bar % len(self.progression)]

    def parts_of(self, bar):
        b = 0
        for name, n, parts in self.sections:
            if b <= bar < b + n:
                return name, bar - b, n, parts
            b += n
        return None, 0, 0, set()

    def triad(self, root_deg, octave_base, extra=()):
        return [degree_midi(octave_base, self.scale, root_deg + k) for k in (0, 2, 4) + tuple(extra)]

    def voicing(self, bar, prev, lo=52, hi=74, extra=()):
        """Chord tones in lo..hi, arranged to move as little as possible."""
        d = self.chord_of(bar)
        pcs = sorted({m % 12 for m in self.triad(d, self.tonic, extra)})
        best, best_cost = None, None
        for base in range(lo, lo + 12):
            notes = []
            for pc in pcs:
                m = base + ((pc - base) % 12)
                notes.append(m)
            notes = sorted(notes)
            if notes[-1] > hi:
                continue
            cost = sum(min(abs(n - p) for p in prev) for n in notes) if prev else abs(notes[0] - (lo + hi) / 2)
            if best is None or cost < best_cost:
                best, best_cost = notes, cost
        return best

    # instruments -----------------------------------------------------------
    def pad(self, midi, dur, cutoff=1800.0, attack=0.4, release=1.2, detune=0.09, kind="saw"):
        n = s.note_length(dur, release)
        env = s.adsr(n, attack, 1.0, 0.85, release, dur)
        out = np.zeros((n, 2))
        for k, (cents, pan) in enumerate(((-detune * 100, -0.7), (0.0, 0.0), (detune * 100, 0.7))):
            f = s.midi_hz(midi) * 2 ** (cents / 1200.0)
            v = s.osc(kind, f, n, cutoff, self.rng.random())
            gl, gr = s.pan_gains(pan)
            out[:, 0] += v * gl
            out[:, 1] += v * gr
        return out * env[:, None] / 3.0

    def pluck(self, midi, dur, bright=5000.0, dark=500.0, decay=0.25, kind="saw"):
        n = s.note_length(dur, decay * 1.5)
        t = np.arange(n) / SR
        amount = np.exp(-t / (decay * 0.35))
        v = s.sweep_osc(kind, s.midi_hz(midi), n, dark, bright, amount, self.rng.random())
        return v * s.adsr(n, 0.002, decay, 0.0, decay, dur)

    def bass(self, midi, dur, bright=1200.0, kind="saw", sub=0.7, decay=0.18, sustain=0.6):
        n = s.note_length(dur, 0.06)
        t = np.arange(n) / SR
        f = s.midi_hz(midi)
        amount = 0.25 + 0.75 * np.exp(-t / decay)
        v = s.sweep_osc(kind, f, n, 150.0, bright, amount)
        v = 0.6 * v + sub * s.sine(f, n)
        return v * s.adsr(n, 0.004, decay * 1.5, sustain, 0.05, dur)

    def lead_note(self, midi, dur, kind="pulse", cutoff=3500.0, attack=0.02, release=0.25,
                  vibrato=0.22, glide_from=None, glide_time=0.06):
        n = s.note_length(dur, release)
        t = np.arange(n) / SR
        pitch = np.full(n, float(midi))
        if glide_from is not None:
            pitch += (glide_from - midi) * np.exp(-t / glide_time)
        vib = vibrato * np.sin(2 * np.pi * 5.4 * t) * np.clip((t - 0.18) / 0.3, 0, 1)
        f = s.midi_hz(pitch + vib)
        v = s.osc(kind, f, n, cutoff, 0.0) * 0.7 + s.osc("saw", f * 1.004, n, cutoff * 0.7, 0.3) * 0.3
        return v * s.adsr(n, attack, 0.3, 0.75, release, dur)

    def bell(self, midi, dur, ratio=3.5, index=2.2, decay=0.6):
        n = s.note_length(dur, decay * 2)
        t = np.arange(n) / SR
        f = s.midi_hz(midi)
        mod = np.sin(2 * np.pi * f * ratio * t) * index * np.exp(-t / (decay * 0.4))
        v = np.sin(2 * np.pi * f * t + mod)
        return v * s.exp_decay(n, decay, 0.002)

    # melody ------------------------------------------------------------------
    def melody(self, figures, order, bars, lo, hi, make, start_ref, octave_up=0, gain=1.0, pan=0.0,
               staccato=1.0, bus=None):
        """Play figure bars over the given bars; `make(midi, dur, prev)`
        renders one note."""
        bus = bus or self.lead
        ref = start_ref
        prev = None
        for i, bar in enumerate(bars):
            fig = figures[order[i % len(order)]]
            root = self.chord_of(bar)
            notes = [degree_midi(self.tonic, self.scale, root + off) for _, _, off in fig]
            shift = bar_octave(notes, ref, lo, hi) + 12 * octave_up
            for beat, dur, off in fig:
                m = degree_midi(self.tonic, self.scale, root + off) + shift
                t = (bar * 4 + beat) * self.beat
                vel = 0.85 + 0.15 * self.rng.random()
                note = make(m, dur * self.beat * staccato, prev)
                bus.add(note, t, gain * vel, pan)
                prev = m
            ref = prev

    # drums ---------------------------------------------------------------------
    def drum_bar(self, bar, sound, pattern, gain, pan=0.0, send=0.0, kick=False, jitter=0.0):
        for step, acc in steps(pattern):
            t = self.at(bar, step) + jitter * (self.rng.random() - 0.5) * 0.004
            self.dry.add(sound, t, gain * acc, pan)
            if send:
                self.send.add(sound, t, gain * acc * send, pan)
            if kick:
                self.kicks.append(t)

    # mix -----------------------------------------------------------------------
    def mixdown(self, reverb_seconds=2.6, delay_beats=0.75, delay_feedback=0.42,
                duck=0.45, lead_send=0.35, pumped_send=0.3, fade_bars=0):
        n = len(self.dry.data)
        env = s.duck_envelope(n, sorted(self.kicks), duck, 0.16 * self.beat / 0.5)
        pumped = self.pumped.data * env[:, None]
        lead = self.lead.data
        lead = lead + s.delay(lead, delay_beats * self.beat, delay_feedback, taps=6)
        wet_src = self.send.data + lead * lead_send + pumped * pumped_send
        wet = s.reverb(wet_src, np.random.default_rng(99), seconds=reverb_seconds)
        mix = self.dry.data + pumped + lead + 0.9 * wet
        if fade_bars:
            end = self.bars * 4 * self.beat
            start = end - fade_bars * 4 * self.beat
            t = np.arange(n) / SR
            g = np.clip(1.0 - (t - start) / (end + 3.0 - start), 0.0, 1.0) ** 1.5
            mix *= g[:, None]
        mix = s.remove_dc(mix, 22.0)
        mix = s.spectral(mix, s.shelf_gain(90.0, -3.0, 5000.0, 4.0))
        mix = s.normalise(mix, 1.5)
        mix = s.limiter(mix, ceiling=10 ** (-1.5 / 20))
        return s.fade_edges(mix, 0.005, 0.5)


# ------------------------------------------------------------------ inspace

def inspace():
    """Dreamy and wide: A minor, 112 BPM, pads, echoing arpeggios, a soft lead."""
    sections = [
        ("intro", 8, {"pad", "arp_dark", "hat_soft"}),
        ("groove", 8, {"pad", "arp", "kick", "hat", "bass", "clap"}),
        ("theme", 16, {"pad", "arp", "kick", "hat", "bass", "clap", "lead", "ohat"}),
        ("drift", 8, {"pad", "arp_dark", "bell", "hat_soft"}),
        ("rise", 8, {"pad", "arp", "kick", "hat", "bass", "bell", "clap"}),
        ("theme2", 16, {"pad", "arp", "kick", "hat", "bass", "clap", "lead", "lead_hi", "ohat"}),
        ("outro", 8, {"pad", "arp_dark", "hat_soft", "bell"}),
    ]
    song = Song(112, 57, MINOR, [0, 5, 2, 6, 0, 5, 3, 4], sections, seed=101)
    rng = np.random.default_rng(1)
    k, cl, ch, oh = s.kick(rng, 1.1), s.clap(rng), s.hat(rng), s.hat(rng, True)
    cr = s.crash(rng)
    prev = None
    for bar in range(song.bars):
        name, i, n, parts = song.parts_of(bar)
        t0 = song.at(bar, 0)
        voice = song.voicing(bar, prev, 52, 72, extra=(6,) if bar % 2 else ())
        prev = voice
        if "pad" in parts:
            cutoff = 1400.0 if name in ("intro", "drift", "outro") else 2200.0
            for m in voice:
                song.pumped.add(song.pad(m, 4 * song.beat, cutoff, attack=0.5, release=1.4), t0, 0.16)
            song.pumped.add(song.pad(voice[0] - 12, 4 * song.beat, 900.0, kind="tri"), t0, 0.12)
        if i == 0 and name not in ("intro",):
            song.dry.add(cr, t0, 0.22, 0.3)
            song.send.add(cr, t0, 0.1)
        if "arp" in parts or "arp_dark" in parts:
            bright = 1600.0 if "arp_dark" in parts else 4200.0
            tones = voice + [voice[0] + 12, voice[1] + 12]
            order = [0, 2, 1, 3, 2, 4, 3, 1]
            for st in range(16):
                m = tones[order[st % 8] % len(tones)] + 12
                note = song.pluck(m, song.beat * 0.22, bright, 400.0, 0.22, "square")
                pan = -0.45 if st % 2 == 0 else 0.45
                song.lead.add(note, song.at(bar, st), 0.105 * (1.0 if st % 4 == 0 else 0.8), pan)
        if "kick" in parts:
            song.drum_bar(bar, k, "X...x...X...x...", 0.62, kick=True)
        if "clap" in parts:
            song.drum_bar(bar, cl, "....x.......x...", 0.4, 0.1, send=0.4)
        if "hat" in parts:
            song.drum_bar(bar, ch, "o.x.o.x.o.x.o.xo", 0.3, 0.35, jitter=1.0)
        if "hat_soft" in parts:
            song.drum_bar(bar, ch, "..o...o...o...o.", 0.24, 0.35, send=0.3)
        if "ohat" in parts and bar % 2 == 1:
            song.drum_bar(bar, oh, "..............x.", 0.14, -0.3)
        if "bass" in parts:
            root = degree_midi(45, MINOR, song.chord_of(bar))
            root = root - 12 if root > 52 else root
            for st, dur, up in ((0, 3, 0), (3, 1, 0), (6, 2, 12), (8, 3, 0), (11, 1, 0), (14, 2, 7)):
                m = root + up
                song.dry.add(song.bass(m, dur * song.beat / 4 * 0.9, 1100.0, "saw", 0.7), song.at(bar, st), 0.26)
        if "bell" in parts and bar % 2 == 0:
            for st, idx in ((0, 2), (6, 1), (10, 0)):
                song.pumped.add(song.bell(voice[idx] + 24, song.beat, 3.5, 1.6, 0.9), song.at(bar, st), 0.06,
                                -0.5 + 0.5 * idx)
        # drum fill into a new section
        name_next = song.parts_of(bar + 1)[0]
        if name_next != name and "kick" in parts:
            for st in (12, 13, 14, 15):
                song.dry.add(s.snare(rng, 210.0), song.at(bar, st), 0.12 + 0.05 * (st - 12))

    figures = {
        "a": [(0, 1.5, 4), (1.5, 0.5, 2), (2, 2, 0)],
        "b": [(0, 0.5, 2), (0.5, 0.5, 3), (1, 2.5, 4), (3.5, 0.5, 6)],
        "c": [(0, 3, 2), (3, 0.5, 1), (3.5, 0.5, 0)],
        "d": [(0, 1, 4), (1, 1, 5), (2, 1, 4), (3, 1, 2)],
        "e": [(0, 2, 2), (2, 2, 0)],
    }
    order = ["a", "b", "a", "c", "a", "b", "d", "e"]
    make = lambda m, dur, prev: song.lead_note(m, dur, "pulse", 2600.0, 0.04, 0.35, 0.18,
                                               glide_from=prev, glide_time=0.03)
    start = sum(b for _, b, _ in sections[:2])
    song.melody(figures, order, list(range(start, start + 16)), 64, 81, make, 69, gain=0.34, pan=-0.1)
    start2 = sum(b for _, b, _ in sections[:5])
    bars2 = list(range(start2, start2 + 16))
    song.melody(figures, order, bars2, 64, 81, make, 69, gain=0.3, pan=-0.1)
    make_hi = lambda m, dur, prev: song.bell(m, dur, 2.0, 1.2, 0.5)
    song.melody(figures, order, bars2[8:], 64, 81, make_hi, 69, octave_up=1, gain=0.11, pan=0.4)
    return song.mixdown(reverb_seconds=3.2, delay_beats=0.75, delay_feedback=0.45, duck=0.4,
                        lead_send=0.45, pumped_send=0.35, fade_bars=4)


# --------------------------------------------------------------- lego gland

def lego_gland():
    """Bouncy and bright: F major, 124 BPM, octave bass, stabs, a chirpy lead."""
    sections = [
        ("intro", 4, {"kick", "hat16", "stab"}),
        ("groove", 8, {"kick", "hat16", "clap", "bass", "stab", "shaker"}),
        ("theme", 16, {"kick", "hat16", "clap", "bass", "stab", "lead", "shaker"}),
        ("break", 8, {"marimba", "pad", "shaker", "clap_half"}),
        ("build", 4, {"kick", "bass", "marimba", "hat16", "snare_roll"}),
        ("theme2", 16, {"kick", "hat16", "clap", "bass", "stab", "lead", "marimba", "shaker"}),
        ("outro", 4, {"kick", "hat16", "stab"}),
    ]
    song = Song(124, 65, MAJOR, [0, 5, 3, 4, 0, 5, 1, 4], sections, seed=202)
    song.swing = 0.12
    rng = np.random.default_rng(2)
    k, cl, ch, sh, sn = s.kick(rng, 0.8), s.clap(rng), s.hat(rng), s.shaker(rng), s.snare(rng, 230.0, 0.8)
    cr = s.crash(rng)
    prev = None
    for bar in range(song.bars):
        name, i, n, parts = song.parts_of(bar)
        t0 = song.at(bar, 0)
        voice = song.voicing(bar, prev, 57, 76)
        prev = voice
        if i == 0 and name in ("groove", "theme", "theme2"):
            song.dry.add(cr, t0, 0.2, -0.3)
        if "kick" in parts:
            song.drum_bar(bar, k, "X...X...X...X..x" if bar % 4 == 3 else "X...X...X...X...", 0.62, kick=True)
        if "clap" in parts:
            song.drum_bar(bar, cl, "....X.......X...", 0.42, 0.0, send=0.3)
        if "clap_half" in parts:
            song.drum_bar(bar, cl, "........X.......", 0.35, 0.0, send=0.6)
        if "hat16" in parts:
            song.drum_bar(bar, ch, "oxXxoxXxoxXxoxXx", 0.24, 0.3, jitter=1.0)
        if "shaker" in parts:
            song.drum_bar(bar, sh, "xoxoxoxoxoxoxoxo", 0.12, -0.45)
        if "snare_roll" in parts:
            density = ["x...x...x...x...", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx"][i % 4]
            for st, acc in steps(density):
                song.dry.add(sn, song.at(bar, st), (0.12 + 0.05 * i + 0.01 * st / 4) * acc)
        if "bass" in parts:
            root = degree_midi(41, MAJOR, song.chord_of(bar))
            root = root - 12 if root > 47 else root
            pattern = [0, 12, 0, 12, 0, 12, 7, 12] if bar % 2 == 0 else [0, 12, 0, 12, 3 if False else 0, 12, 10, 12]
            for st in range(8):
                up = pattern[st]
                if bar % 2 == 1 and st == 6:
                    up = 10 if song.chord_of(bar) in (4,) else 7
                note = song.bass(root + up, song.beat * 0.42, 1800.0, "square", 0.6, 0.08, 0.3)
                song.dry.add(note, song.at(bar, st * 2), 0.24 if st % 2 == 0 else 0.19)
        if "stab" in parts:
            for st in (2, 6, 10, 14) if bar % 2 == 0 else (2, 6, 9, 14):
                for m in voice:
                    song.pumped.add(song.pluck(m, song.beat * 0.3, 3000.0, 700.0, 0.12, "organ"),
                                    song.at(bar, st), 0.11, 0.25)
        if "pad" in parts:
            for m in voice:
                song.pumped.add(song.pad(m, 4 * song.beat, 1500.0, 0.3, 1.0, kind="organ"), t0, 0.1)
            root = degree_midi(41, MAJOR, song.chord_of(bar))
            song.dry.add(song.bass(root - 12 if root > 47 else root, 3.5 * song.beat, 400.0, "tri", 0.9, 0.5, 0.8),
                         t0, 0.28)
        if "marimba" in parts:
            tones = voice + [voice[0] + 12]
            seq = [0, 1, 2, 3, 2, 1, 2, 3]
            for st in range(8):
                m = tones[seq[st]] + 12
                song.pumped.add(song.bell(m, song.beat * 0.4, 4.0, 1.2, 0.18), song.at(bar, st * 2), 0.13,
                                0.5 if st % 2 else -0.2)

    figures = {
        "a": [(0, 0.5, 0), (0.5, 0.5, 2), (1, 0.5, 4), (1.5, 0.25, 5), (1.75, 0.25, 4), (2, 0.75, 2), (3, 0.5, 4),
              (3.5, 0.5, 7)],
        "b": [(0, 0.75, 7), (0.75, 0.75, 6), (1.5, 0.5, 4), (2, 0.5, 2), (2.5, 1.5, 4)],
        "c": [(0, 0.5, 4), (0.5, 0.5, 4), (1, 0.5, 2), (1.5, 0.5, 4), (2, 1, 5), (3, 0.5, 4), (3.5, 0.5, 2)],
        "d": [(0, 0.5, 2), (0.5, 0.5, 1), (1, 1, 0), (2, 0.5, -1), (2.5, 0.5, 0), (3, 1, 2)],
        "e": [(0, 0.5, 4), (0.5, 0.5, 3), (1, 0.5, 2), (1.5, 0.5, 1), (2, 2, 0)],
    }
    order = ["a", "b", "a", "c", "a", "b", "d", "e"]
    make = lambda m, dur, prev: song.lead_note(m, dur, "square", 3800.0, 0.006, 0.08, 0.12)
    start = sum(b for _, b, _ in sections[:2])
    song.melody(figures, order, list(range(start, start + 16)), 62, 82, make, 72, gain=0.27, staccato=0.8)
    start2 = sum(b for _, b, _ in sections[:5])
    song.melody(figures, order, list(range(start2, start2 + 16)), 62, 82, make, 72, gain=0.25, staccato=0.8)
    make_b = lambda m, dur, prev: song.bell(m, dur, 3.0, 1.0, 0.3)
    song.melody(figures, order, list(range(start2 + 8, start2 + 16)), 62, 82, make_b, 72, octave_up=1,
                gain=0.1, pan=0.5)
    return song.mixdown(reverb_seconds=1.8, delay_beats=0.5, delay_feedback=0.3, duck=0.35,
                        lead_send=0.2, pumped_send=0.2, fade_bars=2)


# ------------------------------------------------------------------------ 81

def eighty_one():
    """Night drive: D minor, 100 BPM, pulsing bass, big snare, a singing saw."""
    sections = [
        ("intro", 8, {"pad", "pulse_bass", "hat8"}),
        ("drive", 8, {"pad", "pulse_bass", "kick", "snare", "hat8"}),
        ("theme", 16, {"pad", "pulse_bass", "kick", "snare", "hat8", "lead"}),
        ("bridge", 8, {"pad", "arp", "kick_soft", "hat8"}),
        ("theme2", 16, {"pad", "pulse_bass", "kick", "snare", "hat8", "lead", "arp"}),
        ("outro", 4, {"pad", "pulse_bass", "hat8"}),
    ]
    song = Song(100, 62, MINOR, [0, 5, 2, 6, 0, 5, 3, 4], sections, seed=303)
    rng = np.random.default_rng(3)
    k, sn, ch = s.kick(rng, 1.2), s.snare(rng, 180.0, 1.8, 0.6), s.hat(rng)
    cr = s.crash(rng, 2.6)
    toms = [s.tom(rng, p) for p in (140.0, 110.0, 85.0)]
    prev = None
    for bar in range(song.bars):
        name, i, n, parts = song.parts_of(bar)
        t0 = song.at(bar, 0)
        voice = song.voicing(bar, prev, 55, 74, extra=(6,) if bar % 4 == 3 else ())
        prev = voice
        if i == 0 and name != "intro":
            song.dry.add(cr, t0, 0.22, 0.35)
            song.send.add(cr, t0, 0.12)
        if "pad" in parts:
            cutoff = 1100.0 if name in ("intro", "outro") else 2000.0
            for m in voice:
                song.pumped.add(song.pad(m, 4 * song.beat, cutoff, 0.25, 1.2, 0.12), t0, 0.15)
        if "pulse_bass" in parts:
            root = degree_midi(38, MINOR, song.chord_of(bar))
            root = root - 12 if root > 45 else root
            bright = 700.0 + 900.0 * (name not in ("intro", "outro"))
            for st in range(16):
                m = root + (12 if st % 4 == 2 else 0)
                song.dry.add(song.bass(m, song.beat * 0.2, bright, "saw", 0.5, 0.05, 0.2),
                             song.at(bar, st), 0.21 if st % 4 == 0 else 0.16)
        if "kick" in parts:
            song.drum_bar(bar, k, "X.......X.x....." if bar % 2 else "X.......X.......", 0.68, kick=True)
        if "kick_soft" in parts:
            song.drum_bar(bar, k, "x.......x.......", 0.45, kick=True)
        if "snare" in parts:
            song.drum_bar(bar, sn, "....X.......X...", 0.45, 0.0, send=0.9)
        if "hat8" in parts:
            song.drum_bar(bar, ch, "x.o.x.o.x.o.x.oo", 0.26, -0.3, jitter=1.0)
        if "arp" in parts:
            tones = voice + [voice[0] + 12]
            for st in range(16):
                m = tones[[0, 1, 2, 3, 2, 1, 0, 1][st % 8]] + 12
                song.lead.add(song.pluck(m, song.beat * 0.2, 3500.0, 500.0, 0.15, "pulse"),
                              song.at(bar, st), 0.085, 0.5 if st % 2 else -0.5)
        name_next = song.parts_of(bar + 1)[0]
        if name_next != name and ("kick" in parts or "kick_soft" in parts):
            for st, tm in ((10, 0), (12, 1), (14, 2)):
                song.dry.add(toms[tm], song.at(bar, st), 0.35, -0.4 + 0.4 * tm)
                song.send.add(toms[tm], song.at(bar, st), 0.2)

    figures = {
        "a": [(0, 1, 4), (1, 0.5, 2), (1.5, 0.5, 4), (2, 1.5, 7), (3.5, 0.5, 6)],
        "b": [(0, 1.5, 4), (1.5, 0.5, 2), (2, 2, 2)],
        "c": [(0, 0.75, 2), (0.75, 0.75, 4), (1.5, 0.5, 5), (2, 2, 4)],
        "d": [(0, 0.5, 7), (0.5, 0.5, 6), (1, 0.5, 4), (1.5, 0.5, 2), (2, 1, 4), (3, 1, 1)],
        "e": [(0, 3, 0), (3, 1, -1)],
    }
    order = ["a", "b", "a", "c", "a", "b", "d", "e"]
    make = lambda m, dur, prev: song.lead_note(m, dur, "saw", 3000.0, 0.03, 0.4, 0.25,
                                               glide_from=prev, glide_time=0.045)
    start = sum(b for _, b, _ in sections[:2])
    song.melody(figures, order, list(range(start, start + 16)), 62, 81, make, 69, gain=0.29)
    start2 = sum(b for _, b, _ in sections[:4])
    song.melody(figures, order, list(range(start2, start2 + 16)), 62, 81, make, 69, gain=0.27)
    song.melody(figures, order, list(range(start2 + 8, start2 + 16)), 62, 81, make, 69, octave_up=-1,
                gain=0.14, pan=0.3)
    return song.mixdown(reverb_seconds=3.0, delay_beats=0.75, delay_feedback=0.35, duck=0.5,
                        lead_send=0.4, pumped_send=0.3, fade_bars=4)


TRACKS = {
    "qor_-_inspace": ("inspace", inspace),
    "qor_-_lego_gland": ("lego gland", lego_gland),
    "qor_-_81": ("81", eighty_one),
}
