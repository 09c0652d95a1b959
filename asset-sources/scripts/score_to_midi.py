#!/usr/bin/env python3
"""Turns the text score of the piano loop into a standard MIDI file, played `repeats` times in a row.

usage: score_to_midi.py SCORE.txt OUT.mid REPEATS
Prints the length of one pass in seconds.
"""
import struct
import sys

TICKS = 480  # per beat
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    pitch = NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch, rest = pitch + 1, rest[1:]
    elif rest.startswith("b"):
        pitch, rest = pitch - 1, rest[1:]
    return 12 * (int(rest) + 1) + pitch


def parse(path):
    tempo, bars = 120, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("tempo"):
                tempo = int(line.split()[1])
                continue
            _, left, right = [part.strip() for part in line.split("|")]
            quavers = left.split()
            if len(quavers) != 8:
                sys.exit(f"score: a bar needs eight quavers: {line}")
            melody = []
            for item in right.split():
                name, beats = item.split(":")
                melody.append((name, float(beats)))
            if abs(sum(b for _, b in melody) - 4) > 1e-9:
                sys.exit(f"score: the melody of a bar lasts four beats: {line}")
            bars.append((quavers, melody))
    return tempo, bars


def events(bars, repeats):
    """(tick, order, bytes): note-offs sort before note-ons at the same tick."""
    out = []
    tick = 0
    for _ in range(repeats):
        for quavers, melody in bars:
            for i, name in enumerate(quavers):
                start = tick + i * TICKS // 2
                n = note_number(name)
                # Left-hand notes ring for a beat and a half, overlapping like a held pedal.
                out.append((start, 1, bytes([0x90, n, 58])))
                out.append((start + TICKS * 3 // 2, 0, bytes([0x80, n, 0])))
            at = tick
            for name, beats in melody:
                length = int(beats * TICKS)
                if name != "r":
                    n = note_number(name)
                    out.append((at, 1, bytes([0x91, n, 84])))
                    out.append((at + length - 10, 0, bytes([0x81, n, 0])))
                at += length
            tick += 4 * TICKS
    return sorted(out, key=lambda e: (e[0], e[1], e[2]))


def var_len(value):
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(data)


def main():
    score, out, repeats = sys.argv[1], sys.argv[2], int(sys.argv[3])
    tempo, bars = parse(score)
    track = bytearray()
    track += var_len(0) + b"\xff\x51\x03" + struct.pack(">I", 60_000_000 // tempo)[1:]
    track += var_len(0) + bytes([0xC0, 0]) + var_len(0) + bytes([0xC1, 0])  # acoustic grand piano
    last = 0
    for tick, _, data in events(bars, repeats):
        track += var_len(tick - last) + data
        last = tick
    track += var_len(TICKS * 8) + b"\xff\x2f\x00"  # room for the last notes to ring out
    with open(out, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)
    print(f"{len(bars) * 4 * 60 / tempo:.6f}")


if __name__ == "__main__":
    main()
