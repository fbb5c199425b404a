#!/usr/bin/env python3
"""Times the hex conversions of Python and coreutils' basenc on 1 MB, in the same run as ours.

Usage: bench/compare-tools.py BENCHMARK_BINARY
Prints the median time of each, in milliseconds. basenc is timed as a whole process, so its
figure includes start-up; the time of basenc on an empty file is printed beside it.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

SIZE = 1 << 20
RUNS = 21


def median_ms(action):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1e3


def ours(binary):
    out = subprocess.run(
        [binary, "--benchmark_filter=/1048576$", "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    return {b["run_name"].split("/")[0]: b["real_time"] / 1e6
            for b in json.loads(out)["benchmarks"] if b["aggregate_name"] == "median"}


def main():
    data = os.urandom(SIZE)
    spaced = data.hex(" ").upper() + " "
    with tempfile.TemporaryDirectory() as folder:
        paths = {name: os.path.join(folder, name) for name in ("bytes", "hex", "empty")}
        with open(paths["bytes"], "wb") as f:
            f.write(data)
        with open(paths["hex"], "w") as f:
            f.write(data.hex().upper())
        open(paths["empty"], "w").close()

        def basenc(*args):
            return lambda: subprocess.run(["basenc", "--base16", *args], check=True,
                                          stdout=subprocess.DEVNULL)

        rows = {
            "python bytes.hex()": median_ms(lambda: data.hex()),
            "python bytes.hex(' ')": median_ms(lambda: data.hex(" ")),
            "python bytes.fromhex (spaced)": median_ms(lambda: bytes.fromhex(spaced)),
            "basenc --base16 (encode)": median_ms(basenc(paths["bytes"])),
            "basenc --base16 -d (decode)": median_ms(basenc("-d", paths["hex"])),
            "basenc on an empty file": median_ms(basenc(paths["empty"])),
        }
    for name, ms in ours(sys.argv[1]).items():
        rows["zorvane " + name] = ms
    for name, ms in rows.items():
        print(f"{name:32} {ms:8.3f} ms")


if __name__ == "__main__":
    main()
