#!/usr/bin/env python3
"""Checks the WAV of a headless run against its dump: 48 kHz stereo 16-bit, as long as the
frames played; digital silence until the quiet start ends (3 s), and the exchange's cash
register heard when the dump's haptics say it rang (its success pulse).

Usage: check_wav.py RUN.wav DUMP.json"""
import json
import math
import sys
import wave

QUIET_SECONDS = 3.0
WINDOW = 0.1


def fail(message):
    print(f"check_wav: {message}")
    sys.exit(1)


def main():
    wav_path, dump_path = sys.argv[1], sys.argv[2]
    with wave.open(wav_path, "rb") as w:
        if (w.getframerate(), w.getnchannels(), w.getsampwidth()) != (48000, 2, 2):
            fail(f"{w.getframerate()} Hz, {w.getnchannels()} channels, {8 * w.getsampwidth()} bits")
        frames = w.getnframes()
        data = w.readframes(frames)
    with open(dump_path, encoding="utf-8") as f:
        dump = json.load(f)
    seconds = frames / 48000.0
    played = dump["run"]["gameSeconds"]
    if abs(seconds - played) > 0.05:
        fail(f"{seconds:.3f} s of sound for {played:.3f} s of game time")

    samples = memoryview(data).cast("h")
    per = int(WINDOW * 48000)

    def rms_db(start, end):
        a, b = int(start * 48000) * 2, min(int(end * 48000), frames) * 2
        if b <= a:
            return -math.inf
        total = 0
        for i in range(a, b):
            total += samples[i] * samples[i]
        rms = math.sqrt(total / (b - a)) / 32768.0
        return 20 * math.log10(rms) if rms > 0 else -math.inf

    loud = [round(w * WINDOW, 1) for w in range(int(QUIET_SECONDS / WINDOW)) if rms_db(w * WINDOW, (w + 1) * WINDOW) > -math.inf]
    if loud:
        fail(f"sound in the quiet start, in the windows starting at {loud} s")
    later = [rms_db(t * WINDOW, (t + 1) * WINDOW) for t in range(int(QUIET_SECONDS / WINDOW), int(seconds / WINDOW))]
    if not later or max(later) < -30:
        fail(f"nothing heard after the quiet start (loudest window {max(later or [-math.inf]):.1f} dBFS)")

    rings = [p["time"] for p in dump["haptics"]["recent"] if p["kind"] == "success"]
    if not rings:
        fail("the dump's haptics show no cash register (success pulse)")
    at = rings[-1]
    level = rms_db(at, at + 0.5)
    if level < -30:
        fail(f"the cash register at {at:.2f} s is not heard ({level:.1f} dBFS)")
    print(f"check_wav: {seconds:.2f} s, silent for {QUIET_SECONDS} s, register at {at:.2f} s at {level:.1f} dBFS")


if __name__ == "__main__":
    main()
