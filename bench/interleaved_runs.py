"""Times commands in interleaved rounds, so that a change of load on the machine touches them all
alike, and prints the median wall time, CPU time (user + system) and peak memory of each.

Usage: interleaved_runs.py ROUNDS NAME=COMMAND[@RUNS] ...
A command with @RUNS takes part only in the first RUNS rounds (for a slow one). The first NAME is
compared with every other command: wall and CPU ratios, the slower one over the faster.
"""
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(argv):
    # Each run starts with no dirty pages of an earlier one still to be written back: a run that
    # writes hundreds of MB would otherwise pass the cost of flushing them to the next.
    os.sync()
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {shlex.join(argv)}")
    return wall, usage.ru_utime + usage.ru_stime


def peak_mib(argv):
    """The peak memory of one more run, measured by GNU time: a child's own figure counts the memory
    of this Python process it started as, which the kernel keeps across the exec."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *argv], check=True,
                       stdout=subprocess.DEVNULL)
        return int(report.read().split()[-1]) / 1024


def main():
    rounds = int(sys.argv[1])
    commands = []
    for argument in sys.argv[2:]:
        name, _, command = argument.partition("=")
        command, _, runs = command.rpartition("@") if "@" in command else (command, "", "")
        commands.append((name, shlex.split(command), int(runs) if runs else rounds))

    samples = {name: [] for name, _, _ in commands}
    # A warm-up run of each quick command: the files in the page cache, the programs loaded.
    for _, argv, runs in commands:
        if runs == rounds:
            run_once(argv)
    for r in range(rounds):
        for name, argv, runs in commands:
            if r < runs:
                samples[name].append(run_once(argv))

    medians = {}
    for name, argv, _ in commands:
        runs = samples[name]
        medians[name] = tuple(statistics.median(s[i] for s in runs) for i in range(2))
        wall, cpu = medians[name]
        # A slow command is not run again for its memory.
        peak = f"{peak_mib(argv):7.1f} MiB" if len(runs) == rounds else "    -"
        print(f"  {name:<18} wall {wall * 1000:9.1f} ms   CPU {cpu * 1000:9.1f} ms   peak {peak}   ({len(runs)} runs)")
    first = commands[0][0]
    for name, _, _ in commands[1:]:
        # Ratios above 1 read best: the slower of the two on top.
        a, b = (first, name) if medians[first][0] >= medians[name][0] else (name, first)
        print(f"  {a} / {b}: wall {medians[a][0] / medians[b][0]:.2f}x, CPU {medians[a][1] / medians[b][1]:.2f}x")


main()
