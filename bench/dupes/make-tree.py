#!/usr/bin/env python3
"""Writes the duplicate-finder benchmark tree.

Usage: make-tree.py FOLDER [SCALE]

With SCALE 1 (the default) the tree holds about 24,000 files and 2.2 GB in
nested folders:
  - 12,000 same-size non-duplicates: 60 sizes, 200 files of each, random bytes;
  - 2,000 near-duplicates: 10 sizes, 200 files of each sharing all bytes but
    their last 8, so only reading them whole tells them apart;
  - 2,600 originals with 1 to 3 copies each (about 5,200 copies);
  - 2,400 files of sizes no other file has.
Every file name has an extension. The same seed gives the same tree.
"""
import os
import random
import sys


def main():
    root = sys.argv[1]
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    rng = random.Random(20240501)
    count = 0

    def write(data):
        nonlocal count
        count += 1
        folder = os.path.join(root, f"d{rng.randrange(40):02}", f"s{rng.randrange(25):02}")
        os.makedirs(folder, exist_ok=True)
        ext = rng.choice([".bin", ".dat", ".avi", ".jpg", ".txt", ".mp3"])
        with open(os.path.join(folder, f"f{count:06}{ext}"), "wb") as f:
            f.write(data)

    def n(value):
        return max(1, int(value * scale))

    sizes = rng.sample(range(20_000, 160_000, 4), 70 + n(2600) + n(2400))
    same_size, near_size = sizes[:60], sizes[60:70]
    originals, unique = sizes[70:70 + n(2600)], sizes[70 + n(2600):]

    for size in same_size:
        for _ in range(n(200)):
            write(os.urandom(size))
    for size in near_size:
        body = os.urandom(size - 8)
        for i in range(n(200)):
            write(body + i.to_bytes(8, "little"))
    for size in originals:
        data = os.urandom(size)
        for _ in range(1 + rng.randint(1, 3)):
            write(data)
    for size in unique:
        write(os.urandom(size))
    print(f"{count} files")


if __name__ == "__main__":
    main()
