#!/usr/bin/env python3
"""Times commands side by side: each round runs every command once, in turn,
so that a change in the machine's load falls on all of them alike.

side_by_side.py [--runs N] [--warmup N] [--settle] [--prepare CMD] [--json FILE] NAME CMD [NAME CMD ...]

CMD is split like a shell line (no shell runs it); its output goes to
/dev/null. PREPARE runs (through the shell, not timed) before every timed
command. --settle runs each command once more, not timed, right before its
timed run, so that what ran before it (another tool's threads, its caches)
does not weigh on it. Prints each command's median, mean and fastest wall time and its
processor time, and writes them to FILE as JSON ({name: {"median": s, ...}}).
"""
import argparse
import json
import resource
import shlex
import statistics
import subprocess
import time


def run_once(argv):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    # close_fds=False lets Python start the command as a shell does (vfork):
    # a fork of this process first costs the run up to some ten milliseconds.
    subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=False, close_fds=False)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--warmup", type=int, default=0)
    parser.add_argument("--settle", action="store_true")
    parser.add_argument("--prepare")
    parser.add_argument("--json")
    parser.add_argument("pairs", nargs="+")
    args = parser.parse_args()
    if len(args.pairs) % 2:
        parser.error("commands come as NAME CMD pairs")
    commands = [(args.pairs[i], shlex.split(args.pairs[i + 1])) for i in range(0, len(args.pairs), 2)]
    times = {name: [] for name, _ in commands}
    for round_number in range(args.warmup + args.runs):
        for name, argv in commands:
            if args.settle:
                run_once(argv)
            if args.prepare:
                subprocess.run(args.prepare, shell=True, check=True, stdout=subprocess.DEVNULL)
            measured = run_once(argv)
            if round_number >= args.warmup:
                times[name].append(measured)
    results = {}
    for name, _ in commands:
        walls = [t[0] for t in times[name]]
        results[name] = {
            "median": statistics.median(walls),
            "mean": statistics.fmean(walls),
            "min": min(walls),
            "user": statistics.fmean(t[1] for t in times[name]),
            "system": statistics.fmean(t[2] for t in times[name]),
        }
        r = results[name]
        print(f"{name:34} median {r['median'] * 1e3:8.1f} ms  mean {r['mean'] * 1e3:8.1f}  fastest {r['min'] * 1e3:8.1f}"
              f"  (user {r['user'] * 1e3:7.1f}, system {r['system'] * 1e3:7.1f})", flush=True)
    if args.json:
        with open(args.json, "w") as out:
            json.dump(results, out)


if __name__ == "__main__":
    main()
