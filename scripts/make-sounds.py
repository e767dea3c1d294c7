#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/ (16-bit mono WAV). Run it again after a change and
commit the files with it; the output is the same on every run (the noise is seeded)."""

import math
import os
import random
import struct
import sys
import wave

EFFECT_RATE = 22050
MUSIC_RATE = 11025
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def write(name, samples, rate=EFFECT_RATE):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def envelope(i, n, attack=0.005, release=0.3, rate=EFFECT_RATE):
    t = i / rate
    length = n / rate
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / (release * length)) if release > 0 else 1.0
    return max(0.0, a * r)


def sweep(seconds, f0, f1, shape=math.sin, decay=6.0, rate=EFFECT_RATE):
    n = int(seconds * rate)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / rate
        out.append(shape(phase) * math.exp(-decay * i / rate) * envelope(i, n, rate=rate))
    return out


def square(phase):
    return 0.6 if math.sin(phase) >= 0 else -0.6


def noise(seconds, seed, smooth=0.0, decay=0.0, rate=EFFECT_RATE):
    rng = random.Random(seed)
    n = int(seconds * rate)
    out, last = [], 0.0
    for i in range(n):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last * math.exp(-decay * i / rate) * envelope(i, n, rate=rate))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def gain(track, g):
    return [s * g for s in track]


def notes(seq, rate, shape=square, duty_decay=3.0):
    """seq: (frequency or 0 for a rest, seconds) pairs played one after another."""
    out = []
    for f, seconds in seq:
        n = int(seconds * rate)
        phase = 0.0
        for i in range(n):
            phase += 2 * math.pi * f / rate
            v = shape(phase) if f > 0 else 0.0
            out.append(v * math.exp(-duty_decay * i / rate) * envelope(i, n, 0.003, 0.15, rate))
    return out


def hz(note):
    """Frequency of a note number (69 = A4)."""
    return 440.0 * 2 ** ((note - 69) / 12)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("pick", sweep(0.12, 600, 1300, decay=10))
    hiss = noise(0.9, 1, smooth=0.2)
    write("melt_hiss", [s * math.sin(math.pi * i / len(hiss)) * 0.7 for i, s in enumerate(hiss)])
    write("piece_break", mix(noise(0.25, 2, decay=18), gain(sweep(0.25, 160, 60, decay=14), 0.8)))
    write("heap_smash", mix(noise(0.5, 3, smooth=0.6, decay=7), gain(sweep(0.5, 90, 40, decay=6), 1.2)))
    write("log_hop", mix(gain(noise(0.05, 4, decay=60), 0.5), sweep(0.3, 200, 520, decay=5)))
    scrape = noise(0.8, 5, smooth=0.05)
    ring = sweep(0.8, 2100, 1900, decay=1.5)
    write("rail_slide", [0.5 * a + 0.3 * b for a, b in zip(scrape, ring)])
    write("coin", notes([(hz(83), 0.07), (hz(88), 0.2)], EFFECT_RATE, duty_decay=8))
    write("multiplier", notes([(hz(84), 0.05), (hz(91), 0.05), (hz(96), 0.22)], EFFECT_RATE, math.sin, 5))
    write("passenger_board", notes([(hz(72), 0.08), (hz(79), 0.14)], EFFECT_RATE, math.sin, 6))
    write("passenger_thrown", sweep(0.5, 900, 200, shape=lambda p: math.sin(p) + 0.3 * math.sin(3 * p), decay=2))
    write("win", notes([(hz(72), 0.12), (hz(76), 0.12), (hz(79), 0.12), (hz(84), 0.5)], EFFECT_RATE, duty_decay=2))
    write("lose", notes([(hz(67), 0.22), (hz(66), 0.22), (hz(65), 0.22), (hz(64), 0.5)], EFFECT_RATE,
                        lambda p: math.sin(p) + 0.4 * math.sin(2 * p), 1.5))
    write("button_click", noise(0.03, 6, decay=120))
    # A four-bar loop at 150 beats per minute: square bass on the beats, a lead on the eighths.
    beat = 60 / 150
    chords = [(45, [69, 72, 76, 72]), (41, [65, 69, 72, 69]), (43, [67, 71, 74, 71]), (40, [64, 67, 71, 67])]
    bass, lead = [], []
    for root, arpeggio in chords:
        bass += [(hz(root), beat)] * 4
        lead += [(hz(n), beat / 2) for n in arpeggio * 2]
    music = mix(gain(notes(bass, MUSIC_RATE, square, 4), 0.5),
                gain(notes(lead, MUSIC_RATE, lambda p: math.sin(p) + 0.2 * math.sin(2 * p), 5), 0.35))
    write("music_loop", music, MUSIC_RATE)
    return 0


if __name__ == "__main__":
    sys.exit(main())
