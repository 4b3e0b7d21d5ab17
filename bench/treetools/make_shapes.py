#!/usr/bin/env python3
"""Writes the trees that the tree walker benchmarks compare on, each shaped
like a tree users have, the same on every run.

make_shapes.py SHAPE ROOT

  source   a source checkout: about 300,000 files in some 15,000 folders,
           6 to 12 levels deep, most folders small, some fifty of them with
           a thousand entries or more, files of a few bytes to 64 KiB (250 MB)
  random   6,000 folders, each below a folder chosen at random up to depth
           8, and 60,000 files dealt out at random among them
  folder   one folder of 200,000 empty files
  chain    3,000 folders, each inside the one before
  big      eight files of 64 MiB (allocated, not written)
  usr      this machine's /usr: its folders, links and files with their
           names, modes and apparent sizes (the files hold holes)

The wide tree of 20 groups of 1,000 folders is make_tree.py's.
"""
import os
import random
import subprocess
import sys

# Written once and sliced: file contents are zeros.
BLOCK = bytes(64 * 1024)


def write_file(path, size):
    with open(path, "wb") as out:
        out.write(BLOCK[:size])


def source(root):
    rng = random.Random(2026)
    made = [0, 0]  # folders, files

    def folder(path, depth, limit):
        os.mkdir(path)
        made[0] += 1
        # Most folders hold a handful of files; one in 400 is a large one
        # (generated code, translations, test data).
        if depth > 1 and rng.random() < 0.0025:
            files = rng.randint(1000, 3000)
        else:
            files = min(int(rng.lognormvariate(2.3, 0.9)), 400)
        for f in range(files):
            ext = rng.choice((".c", ".h", ".cpp", ".py", ".txt", ".json", ".md", ".S"))
            name = f"{'.' if rng.random() < 0.01 else ''}unit_{f:04d}{ext}"
            write_file(os.path.join(path, name), min(int(rng.lognormvariate(5.5, 1.5)), len(BLOCK)))
            made[1] += 1
        if depth >= limit:
            return
        # A few top folders, then about one and a quarter subfolders each.
        children = rng.randint(3, 6) if depth <= 2 else rng.choice((0, 0, 1, 1, 1, 2, 2, 3))
        for c in range(children):
            kind = rng.choice(("lib", "src", "mod", "pkg", "test", "drv"))
            folder(os.path.join(path, f"{kind}{c:02d}"), depth + 1, limit)

    os.mkdir(root)
    top = 0
    while made[1] < 300000:
        folder(os.path.join(root, f"component{top:03d}"), 1, rng.randint(6, 12))
        top += 1
    print(f"source: {made[0]} folders, {made[1]} files in {root}")


def random_tree(root):
    rng = random.Random(8)
    os.mkdir(root)
    folders = [(root, 0)]
    for i in range(6000):
        parent, depth = rng.choice([f for f in folders if f[1] < 8] or folders[:1])
        path = os.path.join(parent, f"dir{i:04d}")
        os.mkdir(path)
        folders.append((path, depth + 1))
    for i in range(60000):
        write_file(os.path.join(rng.choice(folders)[0], f"file{i:05d}.dat"), rng.randrange(4096))
    print(f"random: 6001 folders, 60000 files in {root}")


def wide_folder(root):
    os.mkdir(root)
    for i in range(200000):
        open(os.path.join(root, f"file{i:06d}"), "w").close()
    print(f"folder: 200000 files in {root}")


def chain(root):
    os.mkdir(root)
    fd = os.open(root, os.O_RDONLY)
    for _ in range(3000):
        os.mkdir("d", dir_fd=fd)
        inner = os.open("d", os.O_RDONLY, dir_fd=fd)
        os.close(fd)
        fd = inner
    os.close(fd)
    print(f"chain: 3001 folders in {root}")


def big_files(root):
    os.mkdir(root)
    for i in range(8):
        fd = os.open(os.path.join(root, f"image{i}.bin"), os.O_WRONLY | os.O_CREAT, 0o644)
        os.posix_fallocate(fd, 0, 64 << 20)
        os.close(fd)
    print(f"big: 8 files of 64 MiB in {root}")


def usr(root):
    # Names, folders, links, modes and apparent sizes as they are; the files
    # hold holes, so that the copy costs inodes, not gigabytes.
    made = [0, 0]
    for path, folders, files in os.walk("/usr"):
        here = os.path.join(root, os.path.relpath(path, "/usr"))
        os.makedirs(here, exist_ok=True)
        made[0] += 1
        for name in files + [f for f in folders if os.path.islink(os.path.join(path, f))]:
            source_path, copy = os.path.join(path, name), os.path.join(here, name)
            try:
                st = os.lstat(source_path)
                if os.path.islink(source_path):
                    os.symlink(os.readlink(source_path), copy)
                elif os.path.isfile(source_path):
                    with open(copy, "wb") as out:
                        out.truncate(st.st_size)
                    os.chmod(copy, st.st_mode & 0o7777)
                else:
                    continue
                made[1] += 1
            except OSError:
                pass
    print(f"usr: {made[0]} folders, {made[1]} files and links as in /usr, in {root}")


SHAPES = {"source": source, "random": random_tree, "folder": wide_folder, "chain": chain, "big": big_files, "usr": usr}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in SHAPES:
        sys.exit(f"usage: make_shapes.py {'|'.join(SHAPES)} ROOT")
    SHAPES[sys.argv[1]](sys.argv[2])


if __name__ == "__main__":
    main()
