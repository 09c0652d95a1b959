#!/usr/bin/env python3
"""Synthesises the short sound effects as 16-bit mono WAV files.

usage: synth.py boom|notify|cut OUT.wav [args]
  boom OUT.wav              a low impact, 0.6 s
  notify OUT.wav            a two-note chime, 1.0 s
  cut IN.wav OUT.wav START_S LENGTH_S   a slice of a 16-bit WAV file, normalised (the piano loop's second pass)
"""
import math
import random
import struct
import sys
import wave

RATE = 44100


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.89 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * gain * 32767))) for s in samples))


def boom():
    noise = random.Random(1701)
    out = []
    phase = 0.0
    low = 0.0
    n = int(RATE * 0.6)
    for i in range(n):
        t = i / RATE
        freq = 38 + 110 * math.exp(-t * 18)  # the thump drops in pitch
        phase += 2 * math.pi * freq / RATE
        body = math.sin(phase) * math.exp(-t * 6.5)
        # A short burst of low-passed noise for the hit itself.
        low += 0.08 * (noise.uniform(-1, 1) - low)
        crack = low * 5 * math.exp(-t * 40)
        fade = min(1.0, (n - i) / (RATE * 0.05))
        attack = min(1.0, i / (RATE * 0.002))
        out.append((body + crack) * fade * attack)
    return out


def chime_note(freq, t):
    if t < 0:
        return 0.0
    attack = min(1.0, t / 0.004)
    partials = math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * 2 * freq * t) * math.exp(-t * 6) \
        + 0.12 * math.sin(2 * math.pi * 3.01 * freq * t) * math.exp(-t * 9)
    return partials * attack * math.exp(-t * 4.2)


def notify():
    n = int(RATE * 1.0)
    out = []
    for i in range(n):
        t = i / RATE
        s = chime_note(659.25, t) + chime_note(987.77, t - 0.16)  # E5 then B5
        fade = min(1.0, (n - i) / (RATE * 0.08))
        out.append(s * fade)
    return out


def cut(src, dst, start, length):
    """Cuts the slice out and brings its loudest sample to the same level as the effects."""
    with wave.open(src, "rb") as r:
        params = r.getparams()
        if params.sampwidth != 2:
            sys.exit("synth: cut expects 16-bit samples")
        r.setpos(int(round(start * params.framerate)))
        frames = r.readframes(int(round(length * params.framerate)))
    samples = struct.unpack(f"<{len(frames) // 2}h", frames)
    gain = 0.89 * 32767 / max(1, max(abs(s) for s in samples))
    frames = struct.pack(f"<{len(samples)}h", *(max(-32768, min(32767, int(round(s * gain)))) for s in samples))
    with wave.open(dst, "wb") as w:
        w.setnchannels(params.nchannels)
        w.setsampwidth(params.sampwidth)
        w.setframerate(params.framerate)
        w.writeframes(frames)


def main():
    kind = sys.argv[1]
    if kind == "boom":
        write(sys.argv[2], boom())
    elif kind == "notify":
        write(sys.argv[2], notify())
    elif kind == "cut":
        cut(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]))
    else:
        sys.exit(f"synth: unknown sound {kind}")


if __name__ == "__main__":
    main()
