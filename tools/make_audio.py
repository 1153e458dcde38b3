#!/usr/bin/python3
"""Synthesiser and step sequencer that makes every sound effect and music track of Rondivale.

Usage (from anywhere; paths are resolved from this file's location):

    /usr/bin/python3 tools/make_audio.py            # write res/sounds/* and res/music/*
    /usr/bin/python3 tools/make_audio.py --check    # decode the written files and print measurements
    /usr/bin/python3 tools/make_audio.py --only boss,jump   # write a subset (names without extension)

Needs numpy, the standard `wave` module, `oggenc` (vorbis-tools) and `oggdec` (to verify peaks).
The Debian python is named explicitly because numpy comes from the python3-numpy package.

Output is deterministic: every random choice comes from numpy generators with fixed seeds and
every Ogg file is encoded with a fixed stream serial, so a second run gives byte-identical files.

How it works
------------
Synthesis (all at 22050 Hz, the rate the game opens its audio device with):
  * Wavetable oscillators built from explicit harmonic amplitudes, limited to 0.45 * sample rate,
    so saw and square tones do not alias.  A "brightness" envelope crossfades between a bright and
    a dark table of the same note, which acts like a cheap filter envelope.
  * Additive instruments (piano, bells, glass) sum sine partials with their own decays.
  * Noise instruments (drums, wind, effects) are shaped by zero-phase FFT filters or, where the
    filter must move in time, by a state-variable filter.
  * Every note gets an amplitude envelope that starts and ends at zero.

Sequencing: a `Song` has a tempo, a metre and a length in bars.  `Part`s (one instrument with
gain, pan and effect sends) receive notes in beats, written in a small text notation:

    melody   "A4/1 C5/1 F5/1.5 G5/.5 | E5/1.5 ..."   note/beats; r = rest; | checks the bar length;
                                                       "G#4>A4/1" plays a short grace note G#4 first
    chords   "F:4 C/E:4 Dm:2 G7:2"                   symbol:beats; "/E" is a bass note
    drums    "X..x..X.x.......", one character a step: X x o g are loud to ghost, . is a rest
    bass     "R:1.5 R:.5 5:1 O:1"                    chord degree:beats (R root/bass, 3, 5, b7, O octave,
                                                       S the minor seventh of minor and seventh chords,
                                                       else the sixth, so it stays in the key)

Chord tones are voiced near the previous voicing, so pads and arpeggios move smoothly.

Looping: notes are added into a buffer exactly one loop long, wrapping around its end, and reverb
and delay are circular convolutions over the loop.  The result is the steady state of the piece
played forever, so the last sample flows into the first.  Finally DC is removed, the loop is
rotated by a few milliseconds to start at a zero crossing, and it is normalised below -1 dBFS
(checked again after the Ogg round trip, because lossy coding can raise peaks slightly).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy as np

SR = 22050
TAU = 2.0 * np.pi
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_N = 4096
MAX_PEAK_DB = -1.0          # hard limit for every file after decoding
MUSIC_QUALITY = 3.5         # oggenc -q for music: all six tracks together come to about 3.6 MB
SFX_QUALITY = 5


# --------------------------------------------------------------------------- basic helpers

def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


_NOTE_RE = re.compile(r'^([A-Ga-g])([#b]?)(-?\d)$')
_PC = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note_num(name):
    """MIDI number of a name such as C4 (60), F#3 or Bb5."""
    m = _NOTE_RE.match(name)
    if not m:
        raise ValueError('bad note name %r' % name)
    pc = _PC[m.group(1).upper()] + {'': 0, '#': 1, 'b': -1}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + pc


def db(x):
    return 20.0 * np.log10(max(x, 1e-12))


def seconds(n):
    return np.arange(n) / SR


def adsr(dur, a, d, s, r):
    """Envelope of a note held for `dur` seconds, then released over `r` seconds to exactly 0."""
    n_on = max(1, int(dur * SR))
    n_r = max(2, int(r * SR))
    a = max(a, 0.002)
    t = seconds(n_on)
    on = np.where(t < a, 0.5 - 0.5 * np.cos(np.pi * np.minimum(t / a, 1.0)),
                  s + (1.0 - s) * np.exp(-(t - a) / max(d, 1e-3)))
    x = np.arange(n_r) / (n_r - 1)
    return np.concatenate([on, on[-1] * (1.0 - x) ** 2])


def fade(x, t_in=0.003, t_out=0.012):
    """Raised-cosine fades so a sound starts and ends at silence."""
    x = np.array(x, dtype=float)
    n_in, n_out = max(2, int(t_in * SR)), max(2, int(t_out * SR))
    x[..., :n_in] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(n_in) / n_in)
    x[..., -n_out:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(1, n_out + 1) / n_out)
    return x


# --------------------------------------------------------------------------- oscillators

def make_table(amps):
    """One cycle whose harmonic k+1 is the sine of amplitude amps[k]."""
    amps = np.asarray(amps, dtype=float)
    spectrum = np.zeros(TABLE_N // 2 + 1, dtype=complex)
    spectrum[1:len(amps) + 1] = -1j * amps * TABLE_N / 2.0
    return np.fft.irfft(spectrum, TABLE_N)


def harmonics(shape, f, nmax=80, cutoff=None, order=2, pluck_pos=None):
    """Harmonic amplitudes of a band-limited waveform at fundamental f, with an optional lowpass tilt."""
    nh = int(max(1, min(nmax, 0.45 * SR / f)))
    k = np.arange(1, nh + 1, dtype=float)
    if shape == 'saw':
        a = 1.0 / k
    elif shape == 'square':
        a = np.where(k % 2 == 1, 1.0 / k, 0.0)
    elif shape == 'tri':
        a = np.where(k % 2 == 1, (-1.0) ** ((k - 1) // 2) / k ** 2, 0.0)
    elif shape == 'sine':
        a = np.where(k == 1, 1.0, 0.0)
    else:
        raise ValueError(shape)
    if pluck_pos:
        a = a * np.abs(np.sin(np.pi * k * pluck_pos)) * 2.0
    if cutoff:
        a = a / np.sqrt(1.0 + (k * f / cutoff) ** (2 * order))
    return a


def osc(table, freq, n, phase=0.0):
    """Read a wavetable at a fixed frequency or a per-sample frequency array, linear interpolation."""
    if np.isscalar(freq):
        ph = phase + np.arange(n) * (freq / SR)
    else:
        ph = phase + np.cumsum(freq[:n]) / SR
    pos = (ph % 1.0) * TABLE_N
    i = pos.astype(np.int64)
    fr = pos - i
    a = table[i % TABLE_N]
    return a + (table[(i + 1) % TABLE_N] - a) * fr


def sine(freq, n, phase=0.0):
    if np.isscalar(freq):
        return np.sin(TAU * freq * seconds(n) + phase)
    return np.sin(TAU * np.cumsum(freq[:n]) / SR + phase)


def fft_filter(x, lo=None, hi=None, order=2):
    """Zero-phase Butterworth-shaped band limits (magnitude only) applied in the frequency domain."""
    n = len(x)
    X = np.fft.rfft(x)
    fr = np.fft.rfftfreq(n, 1.0 / SR)
    h = np.ones_like(fr)
    if hi:
        h /= np.sqrt(1.0 + (fr / hi) ** (2 * order))
    if lo:
        r = (fr / lo) ** order
        h *= r / np.sqrt(1.0 + r * r)
    return np.fft.irfft(X * h, n)


def svf(x, fc, q=0.7, mode='bp'):
    """Trapezoidal state-variable filter with a per-sample cutoff; used for moving filters in effects."""
    fc = np.broadcast_to(np.asarray(fc, dtype=float), x.shape)
    g = np.tan(np.pi * np.clip(fc, 20.0, 0.45 * SR) / SR)
    k = 1.0 / q
    a1 = 1.0 / (1.0 + g * (g + k))
    a2 = g * a1
    a3 = g * a2
    out = np.zeros_like(x)
    ic1 = ic2 = 0.0
    for i in range(len(x)):
        v3 = x[i] - ic2
        v1 = a1[i] * ic1 + a2[i] * v3
        v2 = ic2 + a2[i] * ic1 + a3[i] * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == 'bp':
            out[i] = v1
        elif mode == 'lp':
            out[i] = v2
        else:
            out[i] = x[i] - k * v1 - v2
    return out


# --------------------------------------------------------------------------- pitched instruments
# Signature: inst(f, dur, vel, rng, **params) -> mono (n,) or stereo (2, n) array.  f in Hz, dur the
# held time in seconds; the returned sound includes its release and starts and ends at zero.

def flute(f, dur, vel, rng, bright=1.0, vib=0.006, breath=0.05, a=0.05, r=0.2):
    env = adsr(dur, a, 0.5, 0.85, r)
    n = len(env)
    t = seconds(n)
    vib_on = np.clip((t - 0.22) / 0.35, 0.0, 1.0)
    fr = f * (1.0 + vib * vib_on * np.sin(TAU * 5.2 * t + rng.uniform(0, TAU)))
    amps = np.array([1.0, 0.30, 0.13, 0.06, 0.03, 0.015])
    amps[1:] *= bright
    nh = int(max(1, min(len(amps), 0.42 * SR / (f * 1.02))))
    x = osc(make_table(amps[:nh]), fr, n)
    noise = fft_filter(rng.standard_normal(n), lo=f * 1.2, hi=min(f * 5.0, 8000.0))
    noise *= breath * (np.exp(-t / 0.06) * 2.5 + 0.35)
    return (x + noise) * env * vel


def square_lead(f, dur, vel, rng, cutoff=3200.0, vib=0.007, a=0.01, r=0.12, detune=0.004):
    env = adsr(dur, a, 0.3, 0.75, r)
    n = len(env)
    t = seconds(n)
    vib_on = np.clip((t - 0.18) / 0.25, 0.0, 1.0)
    lfo = np.sin(TAU * 5.6 * t + rng.uniform(0, TAU))
    tab = make_table(harmonics('square', f * 1.03, cutoff=cutoff) * 0.6
                     + harmonics('saw', f * 1.03, cutoff=cutoff) * 0.4)
    x1 = osc(tab, f * (1.0 + vib * vib_on * lfo), n, rng.uniform())
    x2 = osc(tab, f * (1.0 + detune + vib * vib_on * lfo), n, rng.uniform())
    return np.stack([x1 * 0.7 + x2 * 0.3, x1 * 0.3 + x2 * 0.7]) * env * vel * 0.6


def pluck(f, dur, vel, rng, tone=1.0, decay=1.0, bend=0.0, pos=0.18, damp=0.08):
    """Plucked string: bright attack fading to a dark body; `bend` slides up into the pitch."""
    tau = decay * (220.0 / f) ** 0.3
    n = int(min(dur + damp, 5.0 * tau) * SR) + 1
    n_on = min(n, int(dur * SR))
    t = seconds(n)
    bright = make_table(harmonics('saw', f * 1.02, cutoff=2500.0 + 4500.0 * tone, pluck_pos=pos))
    dark = make_table(harmonics('saw', f * 1.02, cutoff=f * 2.2, pluck_pos=pos))
    fr = f * (1.0 - bend * np.exp(-t / 0.035)) if bend else f
    ph = rng.uniform()
    b = np.exp(-t / (0.06 + 0.12 * tone))
    db_ = osc(dark, fr, n, ph)
    x = db_ + (osc(bright, fr, n, ph) - db_) * b
    env = np.exp(-t / tau) * np.minimum(1.0, t / 0.002)
    rel = np.ones(n)
    m = n - n_on
    if m > 0:
        rel[n_on:] = (1.0 - np.arange(m) / m) ** 2
    return x * env * rel * vel


def piano(f, dur, vel, rng, tone=0.5):
    """Additive piano: stretched partials, faster decay for upper partials, damper on release."""
    tau = 2.4 * (261.6 / f) ** 0.5
    length = min(dur + 0.35, 5.0 * tau, 7.0)
    n = int(length * SR) + 1
    t = seconds(n)
    x = np.zeros(n)
    nh = int(min(16, 0.45 * SR / f))
    for k in range(1, nh + 1):
        fk = k * f * np.sqrt(1.0 + 0.00035 * k * k)
        if fk > 0.45 * SR:
            break
        amp = (1.0 / k ** (1.9 - 0.9 * tone * vel)) * (1.0 if k > 1 else 1.2)
        tk = tau / (1.0 + 0.45 * (k - 1))
        dec = 0.55 * np.exp(-t / (tk * 0.22)) + 0.45 * np.exp(-t / tk)
        beat = 1.0 + 0.18 * np.cos(TAU * (0.35 + 0.17 * k) * t + rng.uniform(0, TAU))
        x += amp * dec * beat * np.sin(TAU * fk * t + rng.uniform(0, TAU))
    hammer = fft_filter(rng.standard_normal(n), lo=200.0, hi=2500.0) * np.exp(-t / 0.006) * 0.08
    x = (x + hammer) * np.minimum(1.0, t / 0.002)
    n_on = int(dur * SR)
    if n_on < n:
        m = n - n_on
        x[n_on:] *= (1.0 - np.arange(m) / m) ** 2
    return x * vel * 0.45


def epiano(f, dur, vel, rng, index=1.6, r=0.3):
    env = adsr(dur, 0.003, 1.2, 0.15, r)
    n = len(env)
    t = seconds(n)
    idx = index * vel * np.exp(-t / 0.35) + 0.15
    if f * 3 > 0.45 * SR:
        idx = idx * 0.2
    mod = np.sin(TAU * f * t + rng.uniform(0, TAU))
    x = np.sin(TAU * f * t + idx * mod)
    return x * env * vel * 0.6


def bell(f, dur, vel, rng, partials=((1.0, 1.0, 2.6), (2.0, 0.35, 1.4), (3.01, 0.18, 0.7),
                                      (4.17, 0.15, 0.45), (5.43, 0.10, 0.3), (6.8, 0.06, 0.2)),
         length=None):
    """Struck bar or bell: inharmonic sine partials (ratio, amplitude, decay seconds)."""
    longest = max(p[2] for p in partials)
    n = int((length or min(4.5 * longest, 7.0)) * SR)
    t = seconds(n)
    x = np.zeros(n)
    for ratio, amp, dec in partials:
        fk = f * ratio
        if fk > 0.45 * SR:
            continue
        x += amp * np.exp(-t / dec) * np.sin(TAU * fk * t + rng.uniform(0, TAU))
    x *= np.minimum(1.0, t / 0.0015)
    return fade(x, 0.0015, 0.05) * vel * 0.5


GLASS = ((1.0, 1.0, 2.8), (2.756, 0.28, 1.1), (5.404, 0.12, 0.45), (8.933, 0.05, 0.2))
CELESTA = ((1.0, 1.0, 1.4), (2.0, 0.12, 0.5), (4.0, 0.25, 0.18), (8.0, 0.05, 0.06))
LOWBELL = ((0.5, 0.5, 3.5), (1.0, 1.0, 2.5), (1.19, 0.35, 1.8), (1.5, 0.25, 1.4), (2.0, 0.3, 1.0),
           (2.51, 0.12, 0.6), (3.0, 0.1, 0.45))


def pad(f, dur, vel, rng, cutoff=1600.0, a=0.9, r=1.6, detune=0.005, shape='saw', s=0.9):
    """Three detuned voices spread across the stereo field."""
    env = adsr(dur, a, 1.5, s, r)
    n = len(env)
    t = seconds(n)
    tab = make_table(harmonics(shape, f * 1.02, cutoff=cutoff))
    v = [osc(tab, f * (1.0 + d * detune) * (1.0 + 0.0015 * np.sin(TAU * (0.2 + 0.05 * d) * t)), n,
             rng.uniform()) for d in (-1, 0, 1)]
    return np.stack([v[0] + 0.6 * v[1], v[2] + 0.6 * v[1]]) * env * vel * 0.35


def strings(f, dur, vel, rng, a=0.12, r=0.35, cutoff=2600.0, s=0.85):
    env = adsr(dur, a, 0.6, s, r)
    n = len(env)
    t = seconds(n)
    tab = make_table(harmonics('saw', f * 1.03, cutoff=cutoff))
    out = []
    for d in (-1.0, 1.0):
        vib = 1.0 + 0.004 * np.clip(t / 0.4, 0, 1) * np.sin(TAU * (5.0 + 0.4 * d) * t + rng.uniform(0, TAU))
        out.append(osc(tab, f * (1.0 + 0.003 * d) * vib, n, rng.uniform()))
    return np.stack(out) * env * vel * 0.45


_VOWELS = {'oo': ((320, 1.0, 120), (800, 0.35, 140), (2300, 0.06, 200)),
           'ah': ((700, 1.0, 150), (1150, 0.55, 170), (2600, 0.18, 250)),
           'oh': ((480, 1.0, 130), (860, 0.5, 150), (2500, 0.08, 220))}


def choir(f, dur, vel, rng, vowel='oo', a=1.0, r=1.5):
    """Sung vowel: harmonics weighted by formant peaks, slight vibrato, two voices panned apart."""
    env = adsr(dur, a, 1.0, 0.9, r)
    n = len(env)
    t = seconds(n)
    nh = int(min(60, 0.45 * SR / (f * 1.01)))
    k = np.arange(1, nh + 1) * f
    amps = 0.04 / np.arange(1, nh + 1)
    for fc, g, bw in _VOWELS[vowel]:
        amps = amps + g * np.exp(-((k - fc) / bw) ** 2)
    tab = make_table(amps)
    out = []
    for d in (-1.0, 1.0):
        vib = 1.0 + 0.005 * np.sin(TAU * (4.8 + 0.5 * d) * t + rng.uniform(0, TAU))
        out.append(osc(tab, f * (1.0 + 0.004 * d) * vib, n, rng.uniform()))
    return np.stack(out) * env * vel * 0.5


def bass(f, dur, vel, rng, a=0.006, d=0.5, s=0.55, r=0.09, tone=0.3):
    env = adsr(dur, a, d, s, r)
    n = len(env)
    t = seconds(n)
    amps = np.array([1.0, 0.35 * tone + 0.1, 0.2 * tone, 0.1 * tone, 0.05 * tone])
    nh = int(max(1, min(5, 0.45 * SR / f)))
    x = osc(make_table(amps[:nh]), f, n, rng.uniform())
    return x * env * vel


def synth_bass(f, dur, vel, rng, bright=9.0, dark=2.0, fdec=0.12, r=0.05):
    """Saw bass with a filter envelope (bright-to-dark table crossfade) and a sine sub."""
    env = adsr(dur, 0.003, 0.3, 0.7, r)
    n = len(env)
    t = seconds(n)
    ph = rng.uniform()
    hi = osc(make_table(harmonics('saw', f, cutoff=f * bright)), f, n, ph)
    lo = osc(make_table(harmonics('saw', f, cutoff=f * dark)), f, n, ph)
    b = np.exp(-t / fdec)
    x = lo + (hi - lo) * b + 0.6 * np.sin(TAU * f * t + TAU * ph)
    return x * env * vel * 0.5


def drone(f, dur, vel, rng, a=2.5, r=3.0, cutoff=500.0):
    env = adsr(dur, a, 2.0, 1.0, r)
    n = len(env)
    t = seconds(n)
    tab = make_table(harmonics('saw', f, cutoff=cutoff, order=3))
    out = []
    for d in (-1.0, 1.0):
        am = 1.0 + 0.25 * np.sin(TAU * (0.09 + 0.03 * d) * t + rng.uniform(0, TAU))
        x = osc(tab, f * (1.0 + 0.002 * d), n, rng.uniform()) + 0.7 * sine(f, n, rng.uniform(0, TAU))
        out.append(x * am)
    return np.stack(out) * env * vel * 0.4


def wind(f, dur, vel, rng, lo=250.0, hi=1400.0, a=2.0, r=2.5):
    """Stereo noise band with slow gusts; f is ignored."""
    env = adsr(dur, a, 1.0, 1.0, r)
    n = len(env)
    t = seconds(n)
    out = []
    for _ in range(2):
        x = fft_filter(rng.standard_normal(n), lo=lo, hi=hi, order=2)
        gust = 0.6 + 0.4 * np.sin(TAU * rng.uniform(0.05, 0.12) * t + rng.uniform(0, TAU)) \
            * np.sin(TAU * rng.uniform(0.17, 0.3) * t + rng.uniform(0, TAU))
        out.append(x * gust)
    return np.stack(out) * env * vel * 0.3


# --------------------------------------------------------------------------- percussion
# Same signature; f is the pitch when the part gives one (drips, toms), else None.

def _noise(rng, n):
    return rng.standard_normal(n)


def kick(f, dur, vel, rng, tone=48.0, length=0.45, click=0.25):
    n = int(length * SR)
    t = seconds(n)
    fr = tone + 120.0 * np.exp(-t / 0.03)
    x = np.sin(TAU * np.cumsum(fr) / SR) * np.exp(-t / (length * 0.55))
    x += fft_filter(_noise(rng, n), lo=1200.0, hi=5000.0) * np.exp(-t / 0.004) * click
    return fade(x, 0.001, 0.03) * vel


def snare(f, dur, vel, rng, length=0.3, snap=1.0):
    n = int(length * SR)
    t = seconds(n)
    tone = 0.6 * np.sin(TAU * 185.0 * t) * np.exp(-t / 0.05) + 0.3 * np.sin(TAU * 330.0 * t) * np.exp(-t / 0.035)
    noise = fft_filter(_noise(rng, n), lo=1300.0, hi=7500.0) * np.exp(-t / (0.09 * snap)) * 0.9
    return fade(tone + noise, 0.001, 0.03) * vel


def rim(f, dur, vel, rng):
    n = int(0.08 * SR)
    t = seconds(n)
    x = np.sin(TAU * 1700.0 * t) * np.exp(-t / 0.008) + 0.5 * np.sin(TAU * 820.0 * t) * np.exp(-t / 0.012)
    x += fft_filter(_noise(rng, n), lo=2000.0, hi=8000.0) * np.exp(-t / 0.003) * 0.5
    return fade(x, 0.0008, 0.01) * vel * 0.6


def hat(f, dur, vel, rng, decay=0.035):
    n = int(min(decay * 7.0, 0.8) * SR)
    t = seconds(n)
    x = fft_filter(_noise(rng, n), lo=6500.0, hi=10000.0, order=3) * np.exp(-t / decay)
    return fade(x, 0.0008, 0.01) * vel * 0.8


def shaker(f, dur, vel, rng):
    n = int(0.14 * SR)
    t = seconds(n)
    env = (1.0 - np.exp(-t / 0.008)) * np.exp(-t / 0.04)
    x = fft_filter(_noise(rng, n), lo=4000.0, hi=9000.0) * env
    return fade(x, 0.001, 0.01) * vel * 1.4


def crash(f, dur, vel, rng, decay=1.0):
    n = int(decay * 3.0 * SR)
    t = seconds(n)
    x = fft_filter(_noise(rng, n), lo=3500.0, hi=9500.0) * np.exp(-t / decay)
    x += fft_filter(_noise(rng, n), lo=1500.0, hi=4000.0) * np.exp(-t / (decay * 0.3)) * 0.4
    return fade(x, 0.001, 0.1) * vel * 0.6


def tom(f, dur, vel, rng, decay=0.3):
    f = f or 90.0
    n = int(decay * 4.0 * SR)
    t = seconds(n)
    fr = f * (1.0 + 0.6 * np.exp(-t / 0.025))
    x = np.sin(TAU * np.cumsum(fr) / SR) * np.exp(-t / decay)
    x += fft_filter(_noise(rng, n), hi=1500.0) * np.exp(-t / 0.01) * 0.3
    return fade(x, 0.001, 0.03) * vel


def dum(f, dur, vel, rng):
    """Low open stroke of a goblet drum."""
    n = int(0.6 * SR)
    t = seconds(n)
    fr = 92.0 + 45.0 * np.exp(-t / 0.025)
    ph = np.cumsum(fr) / SR
    x = np.sin(TAU * ph) * np.exp(-t / 0.22) + 0.25 * np.sin(TAU * 2.3 * ph) * np.exp(-t / 0.08)
    x += fft_filter(_noise(rng, n), lo=300.0, hi=2500.0) * np.exp(-t / 0.006) * 0.35
    return fade(x, 0.001, 0.03) * vel


def tek(f, dur, vel, rng, soft=False):
    """Sharp rim stroke of a goblet drum; `soft` gives the lighter ka stroke."""
    n = int(0.18 * SR)
    t = seconds(n)
    p = (560.0, 1260.0, 2350.0) if soft else (690.0, 1530.0, 2800.0)
    x = (np.sin(TAU * p[0] * t) * np.exp(-t / 0.045) + 0.6 * np.sin(TAU * p[1] * t) * np.exp(-t / 0.03)
         + 0.35 * np.sin(TAU * p[2] * t) * np.exp(-t / 0.018))
    x += fft_filter(_noise(rng, n), lo=1800.0, hi=7000.0) * np.exp(-t / 0.006) * (0.5 if soft else 0.9)
    return fade(x, 0.0008, 0.02) * vel * (0.45 if soft else 0.7)


def riq(f, dur, vel, rng):
    """Frame drum jingles: a few quick bursts of bright noise."""
    n = int(0.22 * SR)
    t = seconds(n)
    env = np.zeros(n)
    for i, g in enumerate((1.0, 0.6, 0.35)):
        t0 = i * 0.012 + rng.uniform(0, 0.004)
        tt = np.clip(t - t0, 0, None)
        env += g * (t >= t0) * np.exp(-tt / 0.05)
    x = fft_filter(_noise(rng, n), lo=5000.0, hi=10000.0) * env
    return fade(x, 0.001, 0.02) * vel


def drip(f, dur, vel, rng):
    """Water drop: a short sine whose pitch rises quickly after the impact."""
    f = f or 1200.0
    n = int(0.22 * SR)
    t = seconds(n)
    fr = f * (1.0 + 0.9 * (1.0 - np.exp(-t / 0.012)))
    x = np.sin(TAU * np.cumsum(fr) / SR) * (1.0 - np.exp(-t / 0.0012)) * np.exp(-t / 0.04)
    return fade(x, 0.0005, 0.02) * vel


# --------------------------------------------------------------------------- notation

def parse_melody(text, bar_beats=None):
    """Events (beat, beats, midi) of a melody string; '|' asserts that the bar is complete."""
    events, t, bar_start = [], 0.0, 0.0
    for tok in text.split():
        if tok == '|':
            if bar_beats is not None and abs(t - bar_start - bar_beats) > 1e-6:
                raise ValueError('bar of %g beats before beat %g in %r' % (t - bar_start, t, text[:40]))
            bar_start = t
            continue
        name, dur = tok.split('/')
        dur = float(dur)
        if name != 'r':
            if '>' in name:
                grace, main = name.split('>')
                g = min(0.125, dur / 3.0)
                events.append((t, g, note_num(grace)))
                events.append((t + g, dur - g, note_num(main)))
            else:
                events.append((t, dur, note_num(name)))
        t += dur
    if bar_beats is not None and '|' in text and abs(t - bar_start - bar_beats) > 1e-6:
        raise ValueError('last bar has %g beats in %r' % (t - bar_start, text[:40]))
    return events, t


CHORD_TYPES = {
    '': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10), 'm7': (0, 3, 7, 10), 'maj7': (0, 4, 7, 11),
    'sus2': (0, 2, 7), 'sus4': (0, 5, 7), '7sus4': (0, 5, 7, 10), 'dim': (0, 3, 6), 'm7b5': (0, 3, 6, 10),
    'add9': (0, 4, 7, 14), 'madd9': (0, 3, 7, 14), '5': (0, 7, 12), '6': (0, 4, 7, 9), 'm6': (0, 3, 7, 9),
    'maj7#11': (0, 4, 7, 11, 18), 'm9': (0, 3, 7, 10, 14), '9': (0, 4, 7, 10, 14), 'm11': (0, 3, 7, 10, 17),
    'sus24': (0, 2, 5, 7), '7b9': (0, 4, 7, 10, 13), 'aug': (0, 4, 8),
}
_CHORD_RE = re.compile(r'^([A-G][#b]?)([^/]*)(?:/([A-G][#b]?))?$')


def parse_chord(sym):
    """(root pitch class, intervals, bass pitch class) of a symbol such as 'Bbmaj7' or 'C/E'."""
    m = _CHORD_RE.match(sym)
    if not m or m.group(2) not in CHORD_TYPES:
        raise ValueError('bad chord %r' % sym)
    root = note_num(m.group(1) + '0') % 12
    bass_pc = note_num(m.group(3) + '0') % 12 if m.group(3) else root
    return root, CHORD_TYPES[m.group(2)], bass_pc


def parse_prog(text):
    """[(beat, beats, symbol)] of a progression string 'F:4 C/E:4 ...'."""
    out, t = [], 0.0
    for tok in text.replace('|', ' ').split():
        sym, dur = tok.rsplit(':', 1)
        out.append((t, float(dur), sym))
        t += float(dur)
    return out, t


def voice(sym, lo, hi, prev=None, size=None):
    """Chord tones of `sym` within [lo, hi] as a close voicing nearest to `prev`."""
    root, ivs, _ = parse_chord(sym)
    pcs = sorted(set((root + i) % 12 for i in ivs), key=lambda p: [(root + i) % 12 for i in ivs].index(p))
    size = size or len(pcs)
    best, best_score = None, None
    centre = (lo + hi) / 2.0
    for rot in range(len(pcs)):
        order = pcs[rot:] + pcs[:rot]
        for base in range(lo, hi + 1):
            if base % 12 != order[0]:
                continue
            notes, cur = [], base
            for i in range(size):
                pc = order[i % len(order)]
                while cur % 12 != pc:
                    cur += 1
                notes.append(cur)
                cur += 1
            if notes[-1] > hi:
                continue
            if prev:
                a, b = sorted(notes), sorted(prev)
                m = min(len(a), len(b))
                score = sum(abs(x - y) for x, y in zip(a[:m], b[:m])) + 0.01 * abs(np.mean(notes) - centre)
            else:
                score = abs(np.mean(notes) - centre)
            if best_score is None or score < best_score:
                best, best_score = notes, score
    if best is None:
        raise ValueError('no voicing of %s in %d..%d' % (sym, lo, hi))
    return best


_DEG = {'R': None, '1': 0, '3': 'third', 'S': 'colour', '5': 7, 'b7': 10, '7': 11, 'O': 12, 'b2': 1, '2': 2, '4': 5, '6': 9,
        'b6': 8, 'b3': 3}
_VEL = {'X': 1.0, 'x': 0.75, 'o': 0.5, 'g': 0.3}


# --------------------------------------------------------------------------- sequencer

class Part:
    def __init__(self, song, inst, gain, pan, rev, dly, human, vel_jit, params):
        self.song, self.inst, self.gain, self.pan = song, inst, gain, pan
        self.rev, self.dly, self.human, self.vel_jit, self.params = rev, dly, human, vel_jit, params

    def note(self, beat, beats, pitch, vel=0.8, pan=None, **extra):
        s = self.song
        rng = s.rng
        start = beat * s.spb + (rng.normal() * self.human if self.human else 0.0)
        v = vel * (1.0 + rng.normal() * self.vel_jit) if self.vel_jit else vel
        f = midi_hz(pitch) if pitch is not None else None
        params = dict(self.params)
        params.update(extra)
        x = self.inst(f, beats * s.spb, max(0.0, v), rng, **params) * self.gain
        p = self.pan if pan is None else pan
        gl, gr = np.cos((p + 1) * np.pi / 4), np.sin((p + 1) * np.pi / 4)
        if x.ndim == 1:
            st = np.stack([x * gl, x * gr]) * np.sqrt(2.0)
        else:
            st = x * np.array([[min(1.0, 1.0 - p)], [min(1.0, 1.0 + p)]])
        i0 = int(round(start * SR))
        s.add(s.dry, i0, st)
        if self.rev:
            s.add(s.revbus, i0, st * self.rev)
        if self.dly:
            s.add(s.dlybus, i0, st * self.dly)

    def play(self, text, start, vel=0.8, octave=0, legato=0.95, accent=0.0):
        """Melody string at `start` beats; returns the beat after it."""
        events, length = parse_melody(text, self.song.bar)
        for t, d, m in events:
            on_beat = abs((start + t) % 1.0) < 1e-6
            self.note(start + t, d * legato, m + 12 * octave, vel * (1.0 + (accent if on_beat else 0.0)))
        return start + length

    def hits(self, pattern, start, bars=1, step=0.25, vel=1.0, pitch=None, **extra):
        """Drum pattern string repeated for `bars` bars (the pattern may span several bars)."""
        pat = pattern.replace(' ', '')
        span = len(pat) * step
        reps = int(round(bars * self.song.bar / span))
        for r in range(reps):
            for i, c in enumerate(pat):
                if c in _VEL:
                    self.note(start + r * span + i * step, step, pitch, vel * _VEL[c], **extra)

    def pads(self, prog, start, lo, hi, vel=0.7, size=None, legato=1.0):
        events, length = parse_prog(prog)
        prev = None
        for t, d, sym in events:
            notes = voice(sym, lo, hi, prev, size)
            for m in notes:
                self.note(start + t, d * legato, m, vel)
            prev = notes
        return start + length

    def arp(self, prog, start, lo, hi, order, step=0.5, vel=0.6, size=None, gate=0.9, accents=None):
        """Broken chords: `order` lists indexes into the voiced chord, one per step."""
        events, length = parse_prog(prog)
        prev = None
        for t, d, sym in events:
            notes = voice(sym, lo, hi, prev, size)
            prev = notes
            n_steps = int(round(d / step))
            for i in range(n_steps):
                idx = order[i % len(order)]
                if idx is None:
                    continue
                m = notes[idx % len(notes)] + 12 * (idx // len(notes))
                a = accents[i % len(accents)] if accents else 1.0
                self.note(start + t + i * step, step * gate, m, vel * a)
        return start + length

    def bassline(self, prog, start, pattern, lo=36, vel=0.8, legato=0.9):
        """Chord degrees from `pattern` ('R:1 5:.5 ...') repeated through each chord."""
        events, length = parse_prog(prog)
        toks = []
        for tok in pattern.split():
            deg, d = tok.split(':')
            toks.append((deg, float(d)))
        for t, d, sym in events:
            root, ivs, bass_pc = parse_chord(sym)
            base = lo + (bass_pc - lo) % 12
            rbase = lo + (root - lo) % 12
            pos = 0.0
            while pos < d - 1e-6:
                for deg, dd in toks:
                    if pos >= d - 1e-6:
                        break
                    if deg != 'r':
                        if deg == 'R':
                            m = base
                        else:
                            off = _DEG[deg]
                            if off == 'third':
                                off = ivs[1]
                            elif off == 'colour':
                                off = 10 if (10 in ivs or 3 in ivs) else 9
                            m = rbase + off
                        self.note(start + t + pos, min(dd, d - pos) * legato, m, vel)
                    pos += dd
        return start + length


class Song:
    """A loop of `bars` bars; notes wrap around its end so the rendered loop is seamless."""

    def __init__(self, bpm, bar, bars, seed, t60=2.0, predelay=0.02, delay=None, delay_fb=0.4,
                 delay_repeats=6, reverb_mix=1.0):
        self.bpm, self.bar, self.bars = bpm, bar, bars
        self.spb = 60.0 / bpm
        self.L = int(round(bars * bar * self.spb * SR))
        self.rng = np.random.default_rng(seed)
        self.seed = seed
        self.dry = np.zeros((2, self.L), dtype=np.float32)
        self.revbus = np.zeros((2, self.L), dtype=np.float32)
        self.dlybus = np.zeros((2, self.L), dtype=np.float32)
        self.t60, self.predelay, self.reverb_mix = t60, predelay, reverb_mix
        self.delay, self.delay_fb, self.delay_repeats = delay, delay_fb, delay_repeats

    def part(self, inst, gain=1.0, pan=0.0, rev=0.2, dly=0.0, human=0.004, vel_jit=0.05, **params):
        return Part(self, inst, gain, pan, rev, dly, human, vel_jit, params)

    def add(self, buf, start, x):
        n = x.shape[1]
        pos, i = start % self.L, 0
        while i < n:
            m = min(n - i, self.L - pos)
            buf[:, pos:pos + m] += x[:, i:i + m]
            i += m
            pos = 0

    def circ(self, x, ir):
        return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(ir, self.L), self.L)

    def render(self):
        out = self.dry.astype(np.float64)
        rev = self.revbus.astype(np.float64)
        if self.delay:
            irl, irr = delay_irs(self.delay * self.spb, self.delay_fb, self.delay_repeats)
            mono = (self.dlybus[0] + self.dlybus[1]).astype(np.float64) * 0.5
            d = np.stack([self.circ(mono, irl), self.circ(mono, irr)])
            out += d
            rev += 0.35 * d
        irs = reverb_irs(self.t60, self.predelay, self.seed)
        out[0] += self.reverb_mix * self.circ(rev[0], irs[0])
        out[1] += self.reverb_mix * self.circ(rev[1], irs[1])
        return out


def reverb_irs(t60, predelay, seed):
    """Two decorrelated impulse responses: noise in three bands, highs dying first, unit energy."""
    rng = np.random.default_rng(seed + 991)
    n = int(t60 * 1.1 * SR)
    t = seconds(n)
    irs = []
    for _ in range(2):
        # unit magnitude at every frequency: a sustained tone then gets the same amount of reverb
        # in both channels instead of a random one
        X = np.fft.rfft(rng.standard_normal(n))
        X /= np.maximum(np.abs(X), 1e-12)
        fr = np.fft.rfftfreq(n, 1.0 / SR)
        lowm = 1.0 / (1.0 + (fr / 600.0) ** 4)
        highm = 1.0 - 1.0 / (1.0 + (fr / 3500.0) ** 4)
        midm = np.clip(1.0 - lowm - highm, 0.0, 1.0)
        ir = np.zeros(n)
        for mask, scale in ((lowm, 1.0), (midm, 0.75), (highm, 0.4)):
            ir += np.fft.irfft(X * mask, n) * 10.0 ** (-3.0 * t / (t60 * scale))
        ir *= np.minimum(1.0, t / 0.015)
        for k in range(6):
            pos = int(rng.uniform(0.005, 0.06) * SR)
            ir[pos] += rng.uniform(-1.0, 1.0) * 4.0
        ir = np.concatenate([np.zeros(int(predelay * SR)), ir])
        irs.append(ir / np.sqrt(np.sum(ir * ir)))
    return irs


def delay_irs(delay_s, fb, repeats):
    """Ping-pong echoes, each repeat a little darker than the one before."""
    d = int(round(delay_s * SR))
    n = d * repeats + 200
    irl, irr = np.zeros(n), np.zeros(n)
    for k in range(1, repeats + 1):
        w = 1.0 + 1.5 * k
        taps = np.arange(-int(3 * w), int(3 * w) + 1)
        kern = np.exp(-0.5 * (taps / w) ** 2)
        kern /= kern.sum()
        tgt = irl if k % 2 else irr
        tgt[k * d + taps] += fb ** (k - 1) * kern
    return irl, irr


def soft_limit(y, drive_db, knee=0.6):
    """Memoryless soft knee above `knee` of full scale: trims the tallest drum transients after
    `drive_db` of gain, so dense tracks can sit louder without a hard clip."""
    y = y * (10.0 ** (drive_db / 20.0) / np.max(np.abs(y)))
    a = np.abs(y)
    over = a > knee
    a[over] = knee + (1.0 - knee) * np.tanh((a[over] - knee) / (1.0 - knee))
    return np.sign(y) * a


def master(stereo, peak_db=-1.6, zero_window=0.04, drive_db=0.0):
    """Remove DC and sub-sonic rumble, start the loop at a quiet zero crossing, normalise the peak."""
    L = stereo.shape[1]
    X = np.fft.rfft(stereo, axis=1)
    fr = np.fft.rfftfreq(L, 1.0 / SR)
    r = (fr / 28.0) ** 2
    X *= r / np.sqrt(1.0 + r * r)
    X[:, 0] = 0.0
    y = np.fft.irfft(X, L, axis=1)
    if drive_db:
        y = soft_limit(y, drive_db)
    # Choose the new first sample k near the old start: quiet surroundings (so the codec's noise
    # is quiet there too), a small value and a small step from y[k-1], which becomes the last sample.
    w = int(zero_window * SR)
    k = np.arange(-w, w)
    step = np.abs(np.take(y, k, axis=1, mode='wrap') - np.take(y, k - 1, axis=1, mode='wrap')).sum(axis=0)
    value = np.abs(np.take(y, k, axis=1, mode='wrap')).sum(axis=0)
    power = np.cumsum(np.concatenate([y[:, -w - 64:], y[:, :w + 64]], axis=1) ** 2, axis=1).sum(axis=0)
    local = np.sqrt((power[128:128 + 2 * w] - power[:2 * w]) / 128.0)
    score = local + value + 2.0 * step
    y = np.roll(y, -int(k[np.argmin(score)]), axis=1)
    return y * (10.0 ** (peak_db / 20.0) / np.max(np.abs(y)))


# --------------------------------------------------------------------------- the six tracks

def theme():
    """Hopeful main theme in F major: ocarina melody over harp arpeggios, pad, bass and light drums."""
    s = Song(bpm=104, bar=4, bars=36, seed=101, t60=2.2, delay=0.75, delay_fb=0.3, delay_repeats=4)
    lead = s.part(flute, gain=0.55, pan=0.05, rev=0.25, dly=0.12, bright=1.2)
    bells = s.part(bell, gain=0.55, pan=0.35, rev=0.35, dly=0.15, partials=CELESTA)
    harp = s.part(pluck, gain=0.22, pan=-0.35, rev=0.3, tone=0.8, decay=1.2)
    pd = s.part(pad, gain=0.16, rev=0.4, cutoff=1400.0)
    strg = s.part(strings, gain=0.26, pan=0.2, rev=0.35, a=0.3, r=0.6)
    bs = s.part(bass, gain=0.55, rev=0.05, tone=0.5)
    kk = s.part(kick, gain=0.5, rev=0.05, human=0.002)
    sn = s.part(snare, gain=0.38, pan=0.1, rev=0.2, human=0.002, length=0.25)
    sh = s.part(shaker, gain=0.3, pan=-0.25, rev=0.1, human=0.006)
    cr = s.part(crash, gain=0.12, pan=0.3, rev=0.2)

    intro = 'F:4 Bb:4 F:4 Csus4:2 C:2'
    A1 = 'F:4 C/E:4 Dm:4 Bb:4 F/A:4 Bb:4 Gm7:2 C:2 F:4'
    A2 = 'F:4 C/E:4 Dm:4 Bb:4 F/A:4 Bb:4 Gm7:2 C:2 C7sus4:2 C7:2'
    B = 'Bb:4 C:4 Am:4 Dm:4 Gm7:4 Am7:4 Bbmaj7:4 Csus4:2 C7:2'
    A3 = A1
    mel_a = ('A4/1 C5/1 F5/1.5 G5/.5 | E5/1.5 D5/.5 C5/2 | A4/1 D5/1 F5/1.5 A5/.5 | G5/1.5 F5/.5 D5/2 | '
             'C5/1 F5/1 A5/1.5 C6/.5 | Bb5/1 A5/.5 G5/.5 F5/1 D5/1 | G5/1.5 F5/.5 E5/1 G5/1 | F5/3 r/1')
    mel_a2 = ('A4/1 C5/1 F5/1.5 G5/.5 | E5/1.5 D5/.5 C5/2 | A4/1 D5/1 F5/1.5 A5/.5 | G5/1.5 F5/.5 D5/2 | '
              'C5/1 F5/1 A5/1.5 C6/.5 | Bb5/1 A5/.5 G5/.5 F5/1 D5/1 | D5/1 G5/1 E5/1 C5/1 | F5/2 E5/2')
    mel_b = ('D6/2 C6/1 Bb5/1 | C6/1.5 Bb5/.5 A5/1 G5/1 | A5/2 E5/1 A5/1 | F5/2 E5/1 D5/1 | '
             'Bb5/2 A5/1 G5/1 | C6/2 G5/1 E5/1 | F5/1 A5/1 D6/1 C6/1 | C6/2 Bb5/1 G5/1')
    mel_end = ('A4/1 C5/1 F5/1.5 G5/.5 | E5/1.5 D5/.5 C5/2 | A4/1 D5/1 F5/1.5 A5/.5 | G5/1.5 F5/.5 D5/2 | '
               'C5/1 F5/1 A5/1.5 C6/.5 | Bb5/1 A5/.5 G5/.5 F5/1 D5/1 | G5/1.5 F5/.5 E5/1 G5/1 | F5/2 r/2')
    counter = ('r/2 F6/1 E6/1 | r/2 C6/1 G5/1 | r/2 D6/1 C6/1 | r/2 Bb5/1 A5/1 | '
               'r/2 A5/1 C6/1 | r/2 D6/1 F6/1 | r/2 E6/1 D6/1 | C6/2 A5/2')
    arp_order = [0, 1, 2, 3, 2, 1, 2, 1]

    b = 0
    # intro: harp and pad only
    harp.arp(intro, b, 57, 72, arp_order, 0.5, 0.7, size=4)
    pd.pads(intro, b, 53, 69, 0.5)
    bs.bassline(intro, b, 'R:3 5:1', lo=36, vel=0.6)
    sh.hits('x.o.x.o.x.o.x.oo', b, 4, 0.25, 0.6)
    b += 16
    for prog, mel, full in ((A1, mel_a, 0), (A2, mel_a2, 1), (B, mel_b, 2), (A3, mel_end, 3)):
        lead.play(mel, b, 0.85, accent=0.05)
        harp.arp(prog, b, 57, 72, arp_order, 0.5, 0.6 if full < 2 else 0.5, size=4)
        pd.pads(prog, b, 53, 69, 0.55 if full else 0.45)
        bs.bassline(prog, b, 'R:1.5 R:.5 5:1 O:1' if full else 'R:2 5:2', lo=36, vel=0.75)
        sh.hits('x.o.x.o.x.o.x.oo', b, 8, 0.25, 0.7)
        kk.hits('X.......x.x.....' if full else 'X.......X.......', b, 8, 0.25, 0.8)
        if full:
            sn.hits('....x.......x...', b, 8, 0.25, 0.7)
            cr.note(b, 1, None, 0.6)
        if full == 2:
            strg.pads(prog, b, 60, 76, 0.55, size=3)
        if full == 3:
            bells.play(counter, b, 0.55)
            lead.play(mel, b, 0.35, octave=-1)
        b += 32
    assert b == s.bars * s.bar
    return s.render()


def empty():
    """Sparse lament in D minor, 3/4: a lone piano, a distant pad and wind through the empty village."""
    s = Song(bpm=66, bar=3, bars=28, seed=202, t60=2.8, predelay=0.03)
    pno = s.part(piano, gain=0.75, pan=0.1, rev=0.35, human=0.012, vel_jit=0.08, tone=0.4)
    lh = s.part(piano, gain=0.75, pan=-0.15, rev=0.35, human=0.012, vel_jit=0.08, tone=0.3)
    pd = s.part(pad, gain=0.1, rev=0.5, cutoff=900.0, a=2.0, r=2.5)
    flt = s.part(flute, gain=0.28, pan=0.3, rev=0.5, breath=0.08, vib=0.004, a=0.2)
    wnd = s.part(wind, gain=0.25, rev=0.2, lo=300.0, hi=1300.0)
    chime = s.part(bell, gain=0.12, pan=-0.5, rev=0.6, partials=GLASS)

    P1 = 'Dm:3 Dm/C:3 Bbmaj7:3 A:3'
    P2 = 'Dm:3 F/C:3 Gm/Bb:3 A7:3'
    P3 = 'Bbmaj7:3 F/A:3 Gm7:3 Dm/F:3 Em7b5:3 A7sus4:3 A7:3 Dm:3'
    mel_a = ('r/1 A4/1 D5/1 | F5/2 E5/1 | D5/3 | C#5/2 r/1 | '
             'r/1 A4/1 D5/1 | F5/1.5 G5/.5 A5/1 | Bb5/2 G5/1 | A5/2 r/1')
    mel_b = ('D6/1.5 C6/.5 A5/1 | C6/2 A5/1 | Bb5/1.5 A5/.5 G5/1 | F5/3 | '
             'G5/1.5 F5/.5 E5/1 | D5/3 | C#5/1.5 E5/.5 G5/1 | F5/2 E5/1')
    mel_a2 = ('r/1 A4/1 D5/1 | F5/2 E5/1 | D5/1 F5/1 A5/1 | G5/1 E5/1 C#5/1 | '
              'D5/3 | r/1 C5/1 F5/1 | D5/2 Bb4/1 | A4/2 C#5/1')

    def left_hand(prog, start, vel):
        events, length = parse_prog(prog)
        prev = None
        for t, d, sym in events:
            root, ivs, bass_pc = parse_chord(sym)
            low = 38 + (bass_pc - 38) % 12
            lh.note(start + t, d, low, vel)
            notes = voice(sym, 53, 67, prev, 3)
            prev = notes
            for i, m in enumerate(notes[1:]):
                lh.note(start + t + 1 + 0.04 * i, 1.9, m, vel * 0.55)
        return start + length

    b = 0
    b = left_hand(P1, b, 0.6)
    wnd.note(0, 12, None, 0.7)
    for prog, mel in ((P1 + ' ' + P2, mel_a), (P3, mel_b), (P1 + ' ' + P2, mel_a2)):
        left_hand(prog, b, 0.6)
        pno.play(mel, b, 0.7, legato=1.1)
        pd.pads(prog, b, 50, 65, 0.5, size=3)
        wnd.note(b + 4, 20, None, 0.6)
        if mel is mel_b:
            flt.play('A4/6 G4/3 F4/3 G4/3 D4/3 E4/3 F4/3', b, 0.5)
        b += 24
    for beat in (7, 29, 50, 63, 77):
        chime.note(beat + 0.5, 1, note_num('A6') + (5 if beat % 2 else 0), 0.45)
    assert b == s.bars * s.bar
    return s.render()


def cave():
    """Dark C minor with a phrygian flat second: drones, a low bell motif, echoing drips and a heartbeat."""
    s = Song(bpm=72, bar=4, bars=28, seed=303, t60=4.5, predelay=0.06, delay=0.75, delay_fb=0.5,
             delay_repeats=7)
    dr = s.part(drone, gain=0.5, rev=0.3, cutoff=450.0)
    ch = s.part(choir, gain=0.22, rev=0.6, dly=0.1, vowel='oo', a=1.5, r=2.0)
    bl = s.part(bell, gain=0.42, pan=-0.1, rev=0.45, dly=0.35, partials=LOWBELL)
    cello = s.part(strings, gain=0.3, pan=0.25, rev=0.45, a=0.35, r=0.8, cutoff=1300.0)
    dp = s.part(drip, gain=0.55, rev=0.45, dly=0.6, human=0.0)
    hb = s.part(tom, gain=0.75, rev=0.3, human=0.002, decay=0.22)
    sub = s.part(bass, gain=0.45, rev=0.1, a=0.05, s=0.8, r=0.6, tone=0.1)

    prog = 'Cm:4 Cm:4 Abmaj7:4 Fm:4 Fm9:4 G7:4 Dbmaj7:4 Cm:4'
    motif = ('G4/1.5 Eb4/.5 D4/2 | C4/3 r/1 | Ab4/1.5 G4/.5 Eb4/2 | F4/3 r/1 | '
             'G4/1.5 Bb4/.5 Ab4/1 G4/1 | D4/2 B3/2 | Db4/2 C4/2 | r/4')
    line = 'C3/4 | D3/2 Eb3/2 | Eb3/2 C3/2 | F3/4 | Ab3/2 G3/2 | G3/2 F3/2 | Ab3/2 F3/2 | G3/4'

    # the drone holds C and G through the whole loop in five-bar swells that overlap by one bar
    for k in range(0, s.bars, 4):
        dr.note(k * 4, 20, note_num('C2'), 0.8)
        dr.note(k * 4 + 8, 18, note_num('G2'), 0.45)
    b = 0
    for section in range(3):
        ch.pads(prog, b, 55, 70, 0.45 + 0.1 * section, size=3)
        events, _ = parse_prog(prog)
        for t, d, sym in events:
            root, _, bass_pc = parse_chord(sym)
            sub.note(b + t, d * 0.95, 36 + (bass_pc - 36) % 12, 0.5 + 0.15 * section)
        if section >= 1:
            bl.play(motif, b, 0.7)
            hb.hits('X..x............', b, 8, 0.25, 0.8, pitch=note_num('F1'))
        if section == 2:
            cello.play(line, b, 0.6)
            bl.play(motif, b + 2, 0.35, octave=1)
        b += 32
    # the last four bars thin out into the loop: drone, drips and one low bell
    ch.pads('Dbmaj7:8 Cm:8', b, 55, 70, 0.35, size=3)
    sub.note(b, 7.5, note_num('Db2'), 0.4)
    sub.note(b + 8, 7.5, note_num('C2'), 0.4)
    bl.note(b + 8, 4, note_num('C4'), 0.5)
    b += 16
    # drips at irregular but fixed places, pitched on the C minor pentatonic
    drng = np.random.default_rng(7)
    pent = [note_num(n) for n in ('C6', 'Eb6', 'F6', 'G6', 'Bb6', 'C7', 'Eb7')]
    beat = 0.5
    while beat < b - 0.5:
        dp.note(beat, 0.25, pent[drng.integers(len(pent))], drng.uniform(0.4, 1.0),
                pan=drng.uniform(-0.8, 0.8))
        beat += drng.choice([1.5, 2.0, 2.75, 3.5, 4.25, 5.0])
    assert b == s.bars * s.bar
    return s.render()


def desert():
    """E phrygian dominant: oud-like plucks, a reedy ney melody, goblet drum and frame-drum rhythm."""
    s = Song(bpm=100, bar=4, bars=32, seed=404, t60=1.6, predelay=0.015, delay=0.75, delay_fb=0.25,
             delay_repeats=3)
    oud = s.part(pluck, gain=0.38, pan=-0.25, rev=0.2, human=0.006, tone=0.7, decay=0.9, bend=0.015, pos=0.13)
    ney = s.part(flute, gain=0.42, pan=0.2, rev=0.3, dly=0.12, breath=0.11, vib=0.009, bright=1.5, a=0.07)
    dr = s.part(drone, gain=0.3, rev=0.2, cutoff=700.0)
    bs = s.part(bass, gain=0.5, rev=0.05, tone=0.6)
    d1 = s.part(dum, gain=0.85, rev=0.12, human=0.003)
    d2 = s.part(tek, gain=0.5, pan=0.15, rev=0.12, human=0.003)
    d3 = s.part(tek, gain=0.6, pan=0.25, rev=0.12, human=0.004, soft=True)
    rq = s.part(riq, gain=0.16, pan=-0.35, rev=0.15, human=0.004)
    strg = s.part(strings, gain=0.2, pan=0.1, rev=0.35, a=0.25, r=0.5, cutoff=2200.0)

    prog = 'E:4 E:4 F:4 E:4 Dm:4 Am:4 F:4 E:4'
    riff_e = 'E3/.5 F3/.25 E3/.25 G#3/.5 E3/.5 B3/.5 A3/.25 G#3/.25 F3/.5 E3/.5'
    mel1 = ('E4/.5 F4/.5 G#4/1 A4/.5 G#4/.5 F4/1 | E4/3 r/1 | A4/.5 B4/.5 C5/1 B4/.5 A4/.5 G#4/.5 A4/.5 | '
            'G#4/1 F4/1 E4/2 | D5/1 C5/.5 B4/.5 A4/1 F4/1 | C5/.5 B4/.5 A4/1 G#4/1 A4/1 | '
            'F4/.5 G#4/.5 A4/.5 G#4/.5 F4/1 E4/1 | F4>E4/4')
    mel2 = ('B4/1 C5/.5 B4/.5 A4/1 G#4/1 | A4/.5 G#4/.5 F4/1 E4/2 | C5/1 D5/.5 C5/.5 B4/.5 A4/.5 B4/1 | '
            'G#4/3 r/1 | F5/1 E5/.5 D5/.5 C5/1 D5/1 | E5/1.5 D5/.5 C5/1 B4/1 | '
            'A4/.5 B4/.5 C5/.5 B4/.5 A4/1 G#4/1 | F4>E4/4')

    def oud_bars(start, vel):
        events, _ = parse_prog(prog)
        for t, d, sym in events:
            if sym == 'E':
                oud.play(riff_e, start + t, vel)
            else:
                oud.arp(sym + ':4', start + t, 52, 64, [0, None, 1, 2, 1, None, 2, 1], 0.5, vel * 0.9, size=3)

    maqsum = 'X.x...x.X...x...'
    fill = 'X.x.k.x.X.x.xkxk'
    b = 0
    for section in range(4):
        dr.note(b, 30, note_num('E2'), 0.7)
        dr.note(b + 2, 28, note_num('B2'), 0.4)
        bs.bassline(prog, b, 'R:1.5 R:.5 r:1 5:1', lo=40, vel=0.7)
        for bar in range(8):
            pat = fill if bar == 7 else maqsum
            bb = b + bar * 4
            for i, c in enumerate(pat):
                if c == 'X':
                    d1.note(bb + i * 0.25, 0.25, None, 0.9)
                elif c == 'x':
                    d2.note(bb + i * 0.25, 0.25, None, 0.8)
                elif c == 'k':
                    d3.note(bb + i * 0.25, 0.25, None, 0.6)
            d3.hits('..g...g...g.g.g.', bb, 1, 0.25, 0.8)
        if section >= 1:
            rq.hits('..x...x...x...xx', b, 8, 0.25, 0.8)
        if section == 0:
            oud_bars(b, 0.8)
        elif section == 1:
            ney.play(mel1, b, 0.8)
            oud_bars(b, 0.6)
        elif section == 2:
            ney.play(mel2, b, 0.85)
            oud.play(mel2, b, 0.45, octave=-1)
            strg.pads(prog, b, 52, 68, 0.45, size=3)
        else:
            oud.play(mel1, b, 0.8)
            ney.play(mel1, b, 0.55, octave=1)
            strg.pads(prog, b, 52, 68, 0.4, size=3)
        b += 32
    assert b == s.bars * s.bar
    return s.render()


def mountain():
    """D lydian: glassy arpeggios in open fifths, suspended pads, a breathy flute and cold wind."""
    s = Song(bpm=80, bar=4, bars=28, seed=505, t60=3.6, predelay=0.04, delay=0.75, delay_fb=0.45,
             delay_repeats=6)
    gl = s.part(bell, gain=0.3, pan=0.0, rev=0.4, dly=0.3, human=0.003, partials=GLASS)
    pd = s.part(pad, gain=0.14, rev=0.55, cutoff=2400.0, shape='tri', a=1.5, r=2.0)
    chr_ = s.part(choir, gain=0.14, rev=0.6, vowel='ah', a=1.8, r=2.2)
    flt = s.part(flute, gain=0.45, pan=-0.05, rev=0.45, dly=0.2, breath=0.07, vib=0.005)
    bs = s.part(bass, gain=0.45, rev=0.15, a=0.08, s=0.8, r=0.8, tone=0.1)
    wnd = s.part(wind, gain=0.3, rev=0.3, lo=600.0, hi=3500.0)
    sparkle = s.part(bell, gain=0.18, rev=0.5, dly=0.4, human=0.0, partials=CELESTA)
    kk = s.part(kick, gain=0.28, rev=0.25, tone=45.0, click=0.05)
    sh = s.part(shaker, gain=0.22, pan=0.3, rev=0.25, human=0.006)

    A = 'Dsus2:4 E/D:4 Bm11:4 Asus4:4 Gmaj7#11:4 Dsus2/F#:4 Esus4:2 E:2 Asus4:4'
    B = 'Bm7:4 Gmaj7:4 D/F#:4 Asus4:4 Bm7:4 Gmaj7#11:4 Em9:4 Asus4:2 A:2'
    intro = 'Dsus2:4 E/D:4 Dsus2:4 E/D:4'
    mel_a = ('F#5/1 E5/1 A5/2 | G#5/1.5 F#5/.5 E5/2 | D5/1 E5/1 F#5/1 A5/1 | E5/3 r/1 | '
             'B5/2 C#6/1 A5/1 | A5/2 F#5/1 E5/1 | E5/1 A5/1 G#5/2 | A5/3 r/1')
    mel_b = ('D6/2 C#6/1 B5/1 | B5/2 A5/1 F#5/1 | A5/3 F#5/1 | E5/4 | '
             'F#5/1 A5/1 D6/2 | C#6/2 B5/1 A5/1 | G5/1 F#5/1 E5/1 B5/1 | A5/3 r/1')

    def fifths(prog, start, vel):
        """Root, fifth, ninth, fifth and double octave of each chord (all in the key), up and down in eighths."""
        events, length = parse_prog(prog)
        for t, d, sym in events:
            root, ivs, bass_pc = parse_chord(sym)
            r0 = 50 + (root - 50) % 12
            stack = [r0, r0 + 7, r0 + 14, r0 + 19, r0 + 24]
            order = [0, 1, 2, 3, 4, 3, 2, 1]
            for i in range(int(d * 2)):
                gl.note(start + t + i * 0.5, 0.5, stack[order[i % 8]], vel * (1.0 if i % 4 == 0 else 0.7))
        return start + length

    b = 0
    fifths(intro, b, 0.55)
    pd.pads(intro, b, 57, 74, 0.5, size=4)
    bs.bassline(intro, b, 'R:4', lo=38, vel=0.6)
    wnd.note(b, 18, None, 0.8)
    b += 16
    for sec, (prog, mel) in enumerate(((A, mel_a), (B, mel_b), (A, mel_a))):
        fifths(prog, b, 0.5 if sec != 1 else 0.42)
        pd.pads(prog, b, 57, 74, 0.55, size=4)
        bs.bassline(prog, b, 'R:4', lo=38, vel=0.65)
        flt.play(mel, b, 0.8)
        wnd.note(b + 6, 28, None, 0.6 + 0.1 * sec)
        if sec >= 1:
            chr_.pads(prog, b, 62, 76, 0.45, size=3)
            sh.hits('..x...x...x...xo', b, 8, 0.25, 0.6)
            kk.hits('X...............', b, 8, 0.25, 0.8)
        if sec == 2:
            sparkle.play(mel, b, 0.6, octave=1)
        b += 32
    assert b == s.bars * s.bar
    return s.render()


def boss():
    """Fast E minor battle at 160 bpm: driving bass ostinato, staccato strings, square lead, full kit."""
    s = Song(bpm=160, bar=4, bars=48, seed=606, t60=1.4, predelay=0.01, delay=0.75, delay_fb=0.3,
             delay_repeats=3)
    bs = s.part(synth_bass, gain=0.5, rev=0.03, human=0.002, vel_jit=0.03)
    lead = s.part(square_lead, gain=0.36, pan=0.05, rev=0.18, dly=0.15)
    stab = s.part(strings, gain=0.3, pan=-0.2, rev=0.2, a=0.008, r=0.08, cutoff=3200.0, s=0.6)
    swell = s.part(strings, gain=0.22, pan=0.15, rev=0.35, a=0.25, r=0.4, cutoff=2400.0)
    ch = s.part(choir, gain=0.18, rev=0.45, vowel='ah', a=0.5, r=0.8)
    kk = s.part(kick, gain=0.65, rev=0.04, human=0.0015, tone=50.0)
    sn = s.part(snare, gain=0.28, pan=0.05, rev=0.14, human=0.0015)
    hh = s.part(hat, gain=0.2, pan=0.3, rev=0.05, human=0.002)
    oh = s.part(hat, gain=0.15, pan=0.3, rev=0.08, decay=0.2)
    tm = s.part(tom, gain=0.45, rev=0.12, human=0.002)
    cr = s.part(crash, gain=0.2, pan=-0.25, rev=0.2, decay=1.1)

    A = 'Em:4 Em:4 C:4 C:4 Am:4 Am:4 B7:4 B7:4'
    Bp = 'Em:4 F:4 Em:4 F:4 Am:4 C:4 B7:4 B7:4'
    C = 'C:4 D:4 Bm:4 Em:4 C:4 D:4 B7sus4:4 B7:4'
    ost = 'R:.5 R:.5 O:.5 R:.5 R:.5 S:.5 R:.5 5:.5'
    mel_a = ('E5/1.5 F#5/.5 G5/1 B5/1 | A5/1 G5/.5 F#5/.5 E5/2 | G5/1.5 A5/.5 B5/1 C6/1 | '
             'B5/1 A5/.5 G5/.5 E5/2 | A5/1.5 B5/.5 C6/1 E6/1 | D6/1 C6/.5 B5/.5 A5/2 | '
             'D#5/1 F#5/1 A5/1 B5/1 | F#5/2 D#5/2')
    mel_a2 = ('B5/1 G5/.5 B5/.5 E6/2 | D#6/1 E6/.5 F#6/.5 E6/2 | E6/1 D6/.5 C6/.5 B5/1 G5/1 | '
              'C6/1 B5/1 A5/1 G5/1 | A5/1 C6/1 E6/1 C6/1 | B5/1 A5/1 G5/1 F#5/1 | '
              'D#5/.5 E5/.5 F#5/.5 G5/.5 A5/.5 B5/.5 C6/.5 D#6/.5 | E6/2 B5/2')
    mel_b = ('B4/.5 B4/.5 r/.5 B4/.5 C5/1 B4/1 | C5/.5 C5/.5 r/.5 C5/.5 D5/1 C5/1 | '
             'B4/.5 B4/.5 r/.5 B4/.5 G5/1 F#5/1 | A5/1 G5/.5 F5/.5 E5/2 | E5/1 A5/1 C6/1 B5/1 | '
             'G5/1 E5/1 C5/1 E5/1 | D#5/2 F#5/2 | B5/2 A5/1 F#5/1')
    mel_c = 'G5/4 | A5/4 | F#5/2 D5/2 | E5/2 G5/2 | C6/2 B5/1 A5/1 | A5/2 F#5/2 | E5/4 | D#5/4'

    beat_main = ('X.....x.X.x.....', '....X.......X...', 'x.x.x.x.x.x.x.xx')
    beat_half = ('X.........x.....', '........X.......', 'x...x...x...x...')
    fill = 'X.x.X.x.XxXxXxXx'

    def drums(b, bars, style):
        kp, sp, hp = beat_main if style == 'main' else beat_half
        for bar in range(bars):
            bb = b + bar * 4
            if bar == bars - 1:
                kk.hits('X.......X.......', bb, 1, 0.25, 0.9)
                for i, c in enumerate(fill[8:]):
                    if c != '.':
                        tm.note(bb + 2 + i * 0.25, 0.25, note_num('A2') - 3 * (i // 2), _VEL[c] * 0.8)
                hh.hits(hp[:8] + '........', bb, 1, 0.25, 0.8)
                sn.hits('....X...........', bb, 1, 0.25, 0.9)
            else:
                kk.hits(kp, bb, 1, 0.25, 0.9)
                sn.hits(sp, bb, 1, 0.25, 0.9)
                hh.hits(hp, bb, 1, 0.25, 0.8)
                if style == 'main' and bar % 2 == 1:
                    oh.note(bb + 3.5, 0.5, None, 0.6)

    b = 0
    # intro: bass ostinato, staccato strings and drums
    bs.bassline(A, b, ost, lo=28, vel=0.8, legato=0.7)
    stab.arp(A, b, 59, 71, [None, 0, None, 1, None, 2, 1, None], 0.5, 0.7, size=3, gate=0.45)
    drums(b, 8, 'main')
    cr.note(b, 1, None, 0.7)
    b += 32
    sections = ((A, mel_a, 'main'), (A, mel_a2, 'main'), (Bp, mel_b, 'main'), (C, mel_c, 'half'),
                (A, mel_a, 'main'))
    for i, (prog, mel, style) in enumerate(sections):
        bs.bassline(prog, b, ost if style == 'main' else 'R:1 R:1 O:1 5:1', lo=28, vel=0.8, legato=0.7)
        stab.arp(prog, b, 59, 71, [None, 0, None, 1, None, 2, 1, None], 0.5, 0.7 if style == 'main' else 0.45,
                 size=3, gate=0.45)
        drums(b, 8, style)
        cr.note(b, 1, None, 0.8)
        if style == 'half':
            swell.play(mel, b, 0.7)
            ch.pads(prog, b, 55, 67, 0.5, size=3)
            lead.play(mel, b, 0.35, octave=-1)
        else:
            lead.play(mel, b, 0.8, legato=0.85)
            if i >= 1:
                ch.pads(prog, b, 55, 67, 0.35, size=3)
            if i == 4:
                lead.play(mel, b, 0.3, octave=-1, legato=0.85)
        b += 32
    assert b == s.bars * s.bar
    return s.render()


# (name, composer, soft-limiter drive in dB)
TRACKS = (('theme', theme, 0.0), ('empty', empty, 0.0), ('cave', cave, 0.0), ('desert', desert, 2.0),
          ('mountain', mountain, 0.0), ('boss', boss, 2.5))


# --------------------------------------------------------------------------- sound effects

def sfx_select(rng):
    """Bright two-note blip up (C6 then G6)."""
    out = []
    for f, d in ((1046.5, 0.06), (1568.0, 0.1)):
        n = int(d * SR)
        t = seconds(n)
        tab = make_table(harmonics('square', f, cutoff=5000.0) + 0.3 * harmonics('saw', f, cutoff=5000.0))
        x = osc(tab, f, n) * np.exp(-t / (d * 0.6)) * np.minimum(1, t / 0.002)
        out.append(fade(x, 0.002, 0.006))
    return np.concatenate(out), -3.0


def sfx_back(rng):
    """Softer two-note blip down (G5 then C5), triangle tone."""
    out = []
    for f, d in ((784.0, 0.07), (523.25, 0.12)):
        n = int(d * SR)
        t = seconds(n)
        x = osc(make_table(harmonics('tri', f)), f, n) * np.exp(-t / (d * 0.6))
        out.append(fade(x, 0.003, 0.008))
    return np.concatenate(out), -7.0


def sfx_jump(rng):
    """Quick rising chirp with a little springy wobble at the top."""
    d = 0.24
    n = int(d * SR)
    t = seconds(n)
    fr = 260.0 + 560.0 * (1.0 - np.exp(-t / 0.06))
    fr *= 1.0 + 0.04 * np.sin(TAU * 28.0 * t) * np.clip((t - 0.05) / 0.05, 0, 1)
    tab = make_table(0.7 * harmonics('tri', 900.0) + 0.3 * harmonics('square', 900.0, cutoff=3500.0))
    x = osc(tab, fr, n) * np.exp(-t / 0.11)
    return fade(x, 0.002, 0.03), -3.0


def sfx_die(rng):
    """Descending wobbly tone, about 0.85 s."""
    d = 0.85
    n = int(d * SR)
    t = seconds(n)
    fr = 720.0 * (0.18 ** (t / d)) * (1.0 + 0.06 * np.sin(TAU * 9.0 * t))
    tab = make_table(harmonics('square', 760.0, cutoff=2800.0))
    x = osc(tab, fr, n) * (0.6 + 0.4 * np.exp(-t / 0.3)) * np.minimum(1, t / 0.01)
    return fade(x, 0.003, 0.12), -3.0


def sfx_bat(rng):
    """Three to four high squeaky chirps with a fast vibrato."""
    total = int(0.42 * SR)
    x = np.zeros(total)
    for t0, f0, d in ((0.0, 5200.0, 0.045), (0.085, 4700.0, 0.04), (0.2, 5400.0, 0.05), (0.28, 4300.0, 0.06)):
        n = int(d * SR)
        t = seconds(n)
        fr = f0 * (1.0 - 0.35 * t / d) * (1.0 + 0.03 * np.sin(TAU * 140.0 * t))
        fr = np.minimum(fr, 0.44 * SR)
        c = np.sin(TAU * np.cumsum(fr) / SR) * np.sin(np.pi * t / d) ** 2
        i = int(t0 * SR)
        x[i:i + n] += c
    return fade(x, 0.002, 0.02), -3.0


def sfx_bite(rng):
    """Short snappy crunch: a low knock under a burst of crackling clicks."""
    n = int(0.16 * SR)
    t = seconds(n)
    knock = np.sin(TAU * np.cumsum(180.0 * np.exp(-t / 0.04) + 70.0) / SR) * np.exp(-t / 0.03)
    clicks = np.zeros(n)
    for t0 in (0.0, 0.012, 0.03, 0.041, 0.058, 0.075):
        i = int((t0 + rng.uniform(0, 0.003)) * SR)
        m = int(0.012 * SR)
        burst = rng.standard_normal(m) * np.exp(-np.arange(m) / (0.003 * SR))
        clicks[i:i + m] += burst[:n - i] * rng.uniform(0.5, 1.0)
    clicks = fft_filter(clicks, lo=1200.0, hi=6000.0)
    x = 0.8 * knock + clicks * 2.0
    return fade(x, 0.001, 0.02), -3.0


def sfx_boulder(rng):
    """Deep thud with a rolling rumble of gravel."""
    n = int(1.2 * SR)
    t = seconds(n)
    thud = np.sin(TAU * np.cumsum(42.0 + 60.0 * np.exp(-t / 0.04)) / SR) * np.exp(-t / 0.28)
    rumble = fft_filter(rng.standard_normal(n), lo=30.0, hi=220.0) * np.exp(-t / 0.45)
    rumble *= 1.0 + 0.5 * np.sin(TAU * 7.0 * t)
    impact = fft_filter(rng.standard_normal(n), lo=80.0, hi=1500.0) * np.exp(-t / 0.02)
    gravel = np.zeros(n)
    for _ in range(18):
        i = int(rng.uniform(0.02, 0.55) * SR)
        m = int(0.01 * SR)
        gravel[i:i + m] += rng.standard_normal(m) * np.exp(-np.arange(m) / (0.002 * SR)) * rng.uniform(0.2, 0.6) \
            * np.exp(-i / SR / 0.3)
    gravel = fft_filter(gravel, lo=300.0, hi=2000.0)
    x = thud + rumble * 1.3 + impact * 0.5 + gravel
    return fade(x, 0.002, 0.1), -2.0


def sfx_sting(rng):
    """Sharp upward zip followed by an insect buzz."""
    d_zip, d_buzz = 0.08, 0.36
    n1 = int(d_zip * SR)
    t1 = seconds(n1)
    fr = 700.0 * (5.5 ** (t1 / d_zip))
    zp = np.sin(TAU * np.cumsum(fr) / SR) * np.sin(np.pi * t1 / d_zip) ** 0.5
    zp += fft_filter(rng.standard_normal(n1), lo=3000.0, hi=9000.0) * (t1 / d_zip) * 0.5
    n2 = int(d_buzz * SR)
    t2 = seconds(n2)
    f2 = 230.0 * (1.0 - 0.15 * t2 / d_buzz)
    tab = make_table(harmonics('saw', 240.0, cutoff=2500.0))
    bz = osc(tab, f2 * np.ones(n2), n2) * (0.6 + 0.4 * np.sin(TAU * 34.0 * t2)) * np.exp(-t2 / 0.2)
    bz *= np.minimum(1.0, t2 / 0.01)
    x = np.concatenate([zp * 0.8, bz])
    return fade(x, 0.002, 0.05), -3.0


def sfx_whirlwind(rng):
    """Soft whoosh: band-passed noise whose band sweeps up and back, with a slow attack.
    The game restarts it every frame of contact, so copies overlap: it is kept quiet."""
    d = 0.5
    n = int(d * SR)
    t = seconds(n)
    fc = 380.0 + 900.0 * np.sin(np.pi * np.clip(t / 0.42, 0, 1)) ** 1.5
    x = svf(rng.standard_normal(n), fc, q=1.6, mode='bp')
    x += 0.4 * fft_filter(rng.standard_normal(n), lo=150.0, hi=600.0)
    env = np.sin(np.pi * np.clip(t / d, 0, 1)) ** 1.4
    return fade(x * env, 0.01, 0.05), -12.0


def sfx_ice(rng):
    """Ice cracking: a sharp crack, thinning crackles and a few high glassy tinkles."""
    n = int(0.75 * SR)
    t = seconds(n)
    x = np.zeros(n)
    crack = fft_filter(rng.standard_normal(n), lo=700.0, hi=9000.0) * np.exp(-t / 0.012)
    x += crack * 0.7 + 0.4 * np.sin(TAU * 210.0 * t) * np.exp(-t / 0.03)
    tt = 0.02
    while tt < 0.4:
        i = int(tt * SR)
        m = int(0.008 * SR)
        burst = rng.standard_normal(m) * np.exp(-np.arange(m) / (rng.uniform(0.001, 0.003) * SR))
        x[i:i + m] += burst * rng.uniform(0.2, 0.7) * np.exp(-tt / 0.2)
        tt += rng.uniform(0.008, 0.05)
    x = fft_filter(x, lo=500.0)
    for t0, f in ((0.03, 3150.0), (0.1, 4420.0), (0.17, 2710.0), (0.26, 5230.0), (0.33, 3720.0)):
        i = int(t0 * SR)
        m = n - i
        tk = seconds(m)
        x[i:] += 0.35 * np.sin(TAU * f * tk) * np.exp(-tk / rng.uniform(0.08, 0.2)) * np.minimum(1, tk / 0.001)
    return fade(x, 0.001, 0.08), -3.0


SOUNDS = (('select', sfx_select, 'ogg'), ('back', sfx_back, 'ogg'), ('jump', sfx_jump, 'wav'),
          ('die', sfx_die, 'ogg'), ('bat', sfx_bat, 'ogg'), ('bite', sfx_bite, 'ogg'),
          ('boulder', sfx_boulder, 'ogg'), ('sting', sfx_sting, 'ogg'), ('whirlwind2', sfx_whirlwind, 'ogg'),
          ('ice', sfx_ice, 'ogg'))


# --------------------------------------------------------------------------- file output

def to_int16(x):
    return np.clip(np.round(np.asarray(x) * 32767.0), -32768, 32767).astype('<i2')


def write_wav(path, x):
    """16-bit PCM; x is (n,) mono or (2, n) stereo in [-1, 1]."""
    x = np.atleast_2d(x)
    data = to_int16(x.T).tobytes()
    with wave.open(path, 'wb') as w:
        w.setnchannels(x.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data)


def read_wav(path):
    with wave.open(path, 'rb') as w:
        ch, sr, n = w.getnchannels(), w.getframerate(), w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype='<i2').astype(float) / 32768.0
    return data.reshape(-1, ch).T, sr


def decode(path):
    """Samples of an .ogg or .wav file as (channels, n) floats."""
    if path.endswith('.wav'):
        return read_wav(path)
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, 'd.wav')
        subprocess.run(['oggdec', '-Q', '-o', out, path], check=True)
        return read_wav(out)


def write_ogg(path, x, quality, serial):
    """Encode with a fixed serial; if the lossy round trip lifts the peak above the limit, lower the
    gain and encode again, so the decoded file stays below MAX_PEAK_DB."""
    gain = 1.0
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'src.wav')
        for _ in range(8):
            write_wav(src, x * gain)
            subprocess.run(['oggenc', '-Q', '-s', str(serial), '-q', str(quality), '-o', path, src], check=True)
            peak = np.max(np.abs(decode(path)[0]))
            if db(peak) < MAX_PEAK_DB - 0.1:
                return
            gain *= 10.0 ** ((MAX_PEAK_DB - 0.3 - db(peak)) / 20.0)
    raise RuntimeError('could not bring %s below %g dBFS' % (path, MAX_PEAK_DB))


def serial_of(name):
    return zlib.crc32(name.encode()) & 0x7fffffff


def make_sound(name, fn, ext):
    rng = np.random.default_rng(serial_of(name) % 100000)
    x, peak_db = fn(rng)
    x = x - np.mean(x)
    x = fade(x, 0.002, 0.01)
    x = x * (10.0 ** (peak_db / 20.0) / np.max(np.abs(x)))
    path = os.path.join(ROOT, 'res', 'sounds', name + '.' + ext)
    if ext == 'wav':
        write_wav(path, x)
    else:
        write_ogg(path, x, SFX_QUALITY, serial_of(name))
    return path


def make_track(name, fn, drive_db):
    y = master(fn(), drive_db=drive_db)
    path = os.path.join(ROOT, 'res', 'music', name + '.ogg')
    write_ogg(path, y, MUSIC_QUALITY, serial_of(name))
    return path


def all_paths():
    return ([os.path.join(ROOT, 'res', 'sounds', n + '.' + e) for n, _, e in SOUNDS]
            + [os.path.join(ROOT, 'res', 'music', n + '.ogg') for n, _, _ in TRACKS])


# --------------------------------------------------------------------------- measurement

def seam(x):
    """Loop seam figures of a decoded track: jump from last to first sample (per channel, in units
    of full scale), the median step between neighbouring samples for comparison, the level of the
    last and first 50 ms in dBFS, the largest step within 5 ms either side of the seam and the
    99.9th percentile of all steps in the track (a click would make the former stand out)."""
    jump = np.abs(x[:, -1] - x[:, 0])
    steps = np.abs(np.diff(x, axis=1))
    typical = np.median(steps)
    w = int(0.05 * SR)
    r_end = db(np.sqrt(np.mean(x[:, -w:] ** 2)))
    r_start = db(np.sqrt(np.mean(x[:, :w] ** 2)))
    v = int(0.005 * SR)
    around = np.concatenate([x[:, -v:], x[:, :v]], axis=1)
    return jump, typical, r_end, r_start, np.max(np.abs(np.diff(around, axis=1))), np.percentile(steps, 99.9)


def check():
    print('%-26s %7s %8s %8s %3s %5s' % ('file', 'len s', 'peak dB', 'rms dB', 'ch', 'Hz'))
    for p in all_paths():
        x, sr = decode(p)
        print('%-26s %7.3f %8.2f %8.2f %3d %5d' % (os.path.relpath(p, ROOT), x.shape[1] / sr,
                                                  db(np.max(np.abs(x))), db(np.sqrt(np.mean(x ** 2))),
                                                  x.shape[0], sr))
    print()
    print('%-10s %18s %8s %9s %10s %9s %9s' % ('track', '|last-first| L,R', 'median', 'end50 dB', 'start50 dB',
                                               'seam max', 'p99.9'))
    for n, _, _ in TRACKS:
        x, _ = decode(os.path.join(ROOT, 'res', 'music', n + '.ogg'))
        jump, typ, re_, rs, smax, p999 = seam(x)
        print('%-10s %8.5f,%8.5f %8.5f %9.2f %10.2f %9.5f %9.5f' % (n, jump[0], jump[1], typ, re_, rs, smax, p999))
    size = sum(os.path.getsize(os.path.join(ROOT, 'res', 'music', n + '.ogg')) for n, _, _ in TRACKS)
    print('\nres/music total: %d bytes (%.2f MB)' % (size, size / 1e6))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--check', action='store_true', help='measure the written files instead of writing')
    ap.add_argument('--only', default='', help='comma-separated names to write (default: all)')
    args = ap.parse_args()
    if args.check:
        check()
        return
    only = set(filter(None, args.only.split(',')))
    os.makedirs(os.path.join(ROOT, 'res', 'sounds'), exist_ok=True)
    os.makedirs(os.path.join(ROOT, 'res', 'music'), exist_ok=True)
    for name, fn, ext in SOUNDS:
        if not only or name in only:
            print(os.path.relpath(make_sound(name, fn, ext), ROOT))
            sys.stdout.flush()
    for name, fn, drive_db in TRACKS:
        if not only or name in only:
            print(os.path.relpath(make_track(name, fn, drive_db), ROOT))
            sys.stdout.flush()


if __name__ == '__main__':
    main()
