#!/usr/bin/env python3
"""Synthesises the game's four sounds into content/Audio/ as mono 16-bit WAV at 22050 Hz.

    python3 tools/make_sounds.py            # writes content/Audio/*.wav
    python3 tools/make_sounds.py --out DIR  # somewhere else

Only the standard library is used, and the output is the same on every run, so the files
can be remade and diffed. Every sound starts and ends at silence through short fades, so
nothing clicks at either end.
"""

import argparse
import array
import math
import os
import random
import wave

RATE = 22050


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Track:
    def __init__(self, seconds):
        self.buf = array.array("d", [0.0]) * int(seconds * RATE + RATE)

    def add_tone(self, start, length, freq, gain, harmonics=((1, 1.0),), attack=0.01, decay=0.0,
                 release=0.08, vibrato=0.0):
        """A soft tone: a few sine partials, an attack ramp, an optional exponential decay and a
        release ramp after `length`, so each note starts and ends smoothly."""
        total = length + release
        n0 = int(start * RATE)
        n = int(total * RATE)
        two_pi = 2.0 * math.pi
        norm = sum(a for _, a in harmonics)
        for i in range(n):
            t = i / RATE
            if t < attack:
                env = t / attack
            else:
                env = math.exp(-decay * (t - attack)) if decay > 0 else 1.0
            if t > length:
                env *= max(0.0, 1.0 - (t - length) / release)
            if env <= 0.0:
                continue
            ph = two_pi * freq * t
            if vibrato:
                ph += vibrato * math.sin(two_pi * 5.0 * t)
            s = 0.0
            for k, a in harmonics:
                s += a * math.sin(k * ph)
            idx = n0 + i
            if idx < len(self.buf):
                self.buf[idx] += gain * env * s / norm

    def add_noise(self, start, length, gain, seed=1):
        rnd = random.Random(seed)
        n0 = int(start * RATE)
        n = int(length * RATE)
        prev = 0.0
        for i in range(n):
            t = i / RATE
            env = math.exp(-t * 90.0) * min(1.0, t / 0.001)
            # A one-pole high-pass keeps just the soft "tss" of the noise.
            x = rnd.uniform(-1.0, 1.0)
            y = x - prev
            prev = x
            self.buf[n0 + i] += gain * env * y * 0.5

    def finish(self, seconds, fade_in=0.01, fade_out=0.05, peak=0.8):
        n = int(seconds * RATE)
        data = self.buf[:n]
        top = max(1e-9, max(abs(v) for v in data))
        scale = peak / top
        out = array.array("h")
        fi = max(1, int(fade_in * RATE))
        fo = max(1, int(fade_out * RATE))
        for i, v in enumerate(data):
            g = scale
            if i < fi:
                g *= i / fi
            if i >= n - fo:
                g *= max(0.0, (n - 1 - i) / fo)
            out.append(int(max(-32767, min(32767, round(v * g * 32767)))))
        return out


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05))
SOFT = ((1, 1.0), (2, 0.12))


def button_click():
    length = 0.06
    t = Track(length)
    t.add_tone(0.0, 0.012, 1760.0, 0.6, harmonics=SOFT, attack=0.001, decay=160.0, release=0.03)
    t.add_noise(0.0, 0.03, 0.25)
    return t.finish(length, fade_in=0.001, fade_out=0.01, peak=0.6)


def score_updated():
    # A bright two-note coin: B5 then a ringing E6.
    length = 0.5
    t = Track(length)
    t.add_tone(0.0, 0.07, midi_hz(83), 0.8, harmonics=BELL, attack=0.002, decay=8.0, release=0.03)
    t.add_tone(0.075, 0.3, midi_hz(88), 0.9, harmonics=BELL, attack=0.002, decay=7.0, release=0.1)
    return t.finish(length, fade_in=0.002, fade_out=0.04, peak=0.75)


def upgrade():
    # A rising three-note arpeggio, C5 E5 G5, the last one ringing.
    length = 0.75
    t = Track(length)
    for i, note in enumerate((72, 76, 79)):
        last = i == 2
        t.add_tone(i * 0.09, 0.35 if last else 0.08, midi_hz(note), 0.8, harmonics=BELL, attack=0.003,
                   decay=4.0 if last else 10.0, release=0.12 if last else 0.04)
        t.add_tone(i * 0.09, 0.35 if last else 0.08, midi_hz(note + 12), 0.2, harmonics=SOFT, attack=0.003,
                   decay=9.0, release=0.05)
    return t.finish(length, fade_in=0.002, fade_out=0.06, peak=0.75)


# --- music -------------------------------------------------------------------------------

BPM = 100
BEAT = 60.0 / BPM
BAR = 4 * BEAT

# C major: I - V - vi - IV, with a bridge on IV - I - ii - V.
CHORDS = {
    "C": (48, 52, 55), "G": (43, 47, 50), "Am": (45, 48, 52), "F": (41, 45, 48),
    "Dm": (50, 53, 57), "Em": (52, 55, 59),
}
VERSE = ["C", "G", "Am", "F"]
BRIDGE = ["F", "C", "Dm", "G"]

# Melodies as (beat offset in bar, length in beats, midi note) per bar.
A1 = [
    [(0, 1, 76), (1, 1, 79), (2, 1.5, 81), (3.5, 0.5, 79)],
    [(0, 1.5, 79), (1.5, 0.5, 77), (2, 1, 76), (3, 1, 74)],
    [(0, 1, 76), (1, 1, 72), (2, 1.5, 76), (3.5, 0.5, 77)],
    [(0, 2, 77), (2, 1, 76), (3, 1, 74)],
]
A2 = [
    [(0, 1, 76), (1, 1, 79), (2, 1, 84), (3, 1, 83)],
    [(0, 1.5, 83), (1.5, 0.5, 81), (2, 2, 79)],
    [(0, 1, 81), (1, 1, 79), (2, 1, 76), (3, 1, 72)],
    [(0, 1, 74), (1, 1, 76), (2, 2, 72)],
]
B1 = [
    [(0, 1.5, 81), (1.5, 0.5, 79), (2, 1, 77), (3, 1, 76)],
    [(0, 1, 79), (1, 1, 76), (2, 2, 72)],
    [(0, 1, 74), (1, 1, 77), (2, 1, 81), (3, 1, 79)],
    [(0, 3, 79), (3, 0.5, 81), (3.5, 0.5, 83)],
]
B2 = [
    [(0, 1.5, 84), (1.5, 0.5, 81), (2, 1, 77), (3, 1, 81)],
    [(0, 1, 79), (1, 1, 76), (2, 1, 79), (3, 1, 84)],
    [(0, 1, 81), (1, 1, 77), (2, 1, 74), (3, 1, 77)],
    [(0, 2, 79), (2, 1, 74), (3, 1, 71)],
]
OUTRO = [[(0, 4, 72)], []]


def music():
    # Intro (2 bars of chords), A A B B A, outro: 26 bars, about 62 s.
    sections = (
        [(VERSE[i % 4], None) for i in range(2)]
        + [(VERSE[i], A1[i]) for i in range(4)]
        + [(VERSE[i], A2[i]) for i in range(4)]
        + [(BRIDGE[i], B1[i]) for i in range(4)]
        + [(BRIDGE[i], B2[i]) for i in range(4)]
        + [(VERSE[i], A1[i]) for i in range(4)]
        + [(VERSE[i], A2[i]) for i in range(2)]
        + [("C", OUTRO[0]), ("C", OUTRO[1])]
    )
    seconds = len(sections) * BAR
    t = Track(seconds)
    for bar, (chord, melody) in enumerate(sections):
        start = bar * BAR
        last = bar == len(sections) - 1
        # A soft pad, held through the bar.
        for note in CHORDS[chord]:
            t.add_tone(start, BAR * (0.6 if last else 1.0), midi_hz(note + 12), 0.10, harmonics=SOFT,
                       attack=0.25, release=0.5, vibrato=0.002)
        # Bass on beats 1 and 3.
        root = CHORDS[chord][0] - 12
        for beat in (0, 2):
            if last and beat == 2:
                continue
            t.add_tone(start + beat * BEAT, BEAT * 1.6, midi_hz(root), 0.32, harmonics=SOFT, attack=0.01,
                       decay=1.6, release=0.2)
        # Gentle arpeggio on the off-beats keeps the pulse without drums.
        if melody is not None and not last:
            arp = CHORDS[chord]
            for k in range(8):
                if k % 2 == 1:
                    note = arp[(k // 2) % 3] + 24
                    t.add_tone(start + k * BEAT / 2, BEAT / 3, midi_hz(note), 0.06, harmonics=BELL,
                               attack=0.005, decay=6.0, release=0.08)
        for offset, beats, note in (melody or []):
            t.add_tone(start + offset * BEAT, beats * BEAT * 0.92, midi_hz(note), 0.38, harmonics=BELL,
                       attack=0.012, decay=1.1, release=0.15, vibrato=0.003)
    return t.finish(seconds, fade_in=0.05, fade_out=2.0, peak=0.7)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "content", "Audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in (("ButtonClick", button_click), ("ScoreUpdated", score_updated), ("Upgrade", upgrade),
                       ("GameMusic", music)):
        path = os.path.join(args.out, name + ".wav")
        samples = make()
        write(path, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
