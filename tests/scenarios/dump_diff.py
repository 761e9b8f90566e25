#!/usr/bin/env python3
"""Prints how two scenario dumps differ, one line per changed value, by dotted path.

    dump_diff.py EXPECTED ACTUAL        exit 0 when the files are the same, 1 when they differ
"""
import difflib
import json
import sys

LIMIT = 60


def show(value):
    text = json.dumps(value, ensure_ascii=False, sort_keys=True)
    return text if len(text) <= 100 else text[:97] + "..."


def walk(path, a, b, out):
    if type(a) is not type(b):
        out.append(f"{path}: {show(a)} -> {show(b)}")
    elif isinstance(a, dict):
        for key in sorted(set(a) | set(b)):
            sub = f"{path}.{key}" if path else key
            if key not in b:
                out.append(f"{sub}: only expected, {show(a[key])}")
            elif key not in a:
                out.append(f"{sub}: only in the dump, {show(b[key])}")
            else:
                walk(sub, a[key], b[key], out)
    elif isinstance(a, list):
        # Lists (the log above all) are matched item by item, so one added line reads as one.
        keys_a = [show(x) for x in a]
        keys_b = [show(x) for x in b]
        matcher = difflib.SequenceMatcher(a=keys_a, b=keys_b, autojunk=False)
        for op, a0, a1, b0, b1 in matcher.get_opcodes():
            if op == "equal":
                continue
            if op == "replace" and a1 - a0 == b1 - b0:
                for i in range(a1 - a0):
                    walk(f"{path}.{a0 + i}", a[a0 + i], b[b0 + i], out)
                continue
            for i in range(a0, a1):
                out.append(f"{path}.{i}: removed {keys_a[i]}")
            for i in range(b0, b1):
                out.append(f"{path}.{i}: added {keys_b[i]}")
    elif a != b:
        out.append(f"{path}: {show(a)} -> {show(b)}")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        expected_bytes = f.read()
    with open(sys.argv[2], "rb") as f:
        actual_bytes = f.read()
    if expected_bytes == actual_bytes:
        return 0
    out = []
    walk("", json.loads(expected_bytes), json.loads(actual_bytes), out)
    if not out:
        print("the values are the same; only the formatting differs")
        return 1
    print(f"{len(out)} difference(s), expected -> dump:")
    for line in out[:LIMIT]:
        print("  " + line)
    if len(out) > LIMIT:
        print(f"  ... and {len(out) - LIMIT} more")
    return 1


if __name__ == "__main__":
    sys.exit(main())
