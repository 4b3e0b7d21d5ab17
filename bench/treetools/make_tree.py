#!/usr/bin/env python3
"""Writes a synthetic directory tree for the tree walker benchmarks.

make_tree.py ROOT [DIRECTORIES [FILES]]: about DIRECTORIES directories in two
levels below ROOT (groups of 1000) holding FILES files in all, of sizes from 0
to 8 KiB, some hidden and read-only, the same tree on every run. No links:
the byte totals of dt and du then count the same files.
"""
import os
import random
import sys


def main():
    root = sys.argv[1]
    directories = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 200000
    rng = random.Random(1997)
    per_dir = max(1, files // directories)
    groups = max(1, directories // 1000)
    per_group = directories // groups
    block = bytes(8192)
    os.makedirs(root)
    made = 0
    for g in range(groups):
        group = os.path.join(root, f"group{g:03d}")
        os.mkdir(group)
        for d in range(per_group):
            leaf = os.path.join(group, f"dir{d:04d}")
            os.mkdir(leaf)
            for f in range(per_dir):
                name = f".hidden{f}" if f % 17 == 16 else f"file{f:03d}.dat"
                path = os.path.join(leaf, name)
                with open(path, "wb") as out:
                    out.write(block[: rng.randrange(8193)])
                if f % 23 == 22:
                    os.chmod(path, 0o444)
                made += 1
    print(f"{groups * per_group + groups} directories, {made} files in {root}")


if __name__ == "__main__":
    main()
