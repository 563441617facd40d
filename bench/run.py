#!/usr/bin/env python3
"""Times the scenes of this folder, each against its own yardstick. See docs/performance.md."""
import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

BENCH = Path(__file__).resolve().parent
BUILT_IN = BENCH.parent / "distribution" / "scenes" / "benchmark"


class Timer:
    def __init__(self, corvel, runs, folder):
        self.corvel, self.runs, self.folder = corvel, runs, folder

    def once(self, command):
        """Processor seconds and peak megabytes of one process."""
        with tempfile.TemporaryFile() as log:
            child = subprocess.Popen(command, cwd=self.folder, stdout=log, stderr=log)
            _, status, usage = os.wait4(child.pid, 0)
            if status:
                log.seek(0)
                sys.exit(log.read().decode(errors="replace"))
        return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024

    def best(self, *commands):
        """The commands take turns, so that a busy spell of the machine falls on all of them."""
        rounds = [[self.once(command) for command in commands] for _ in range(self.runs)]
        return [min(results) for results in zip(*rounds)]

    def scene(self, name, *options):
        return [self.corvel, f"+I{BENCH / name}", "-F", "+W1", "+H1", *options]


def report(work, result, yardstick=None):
    seconds, megabytes = result
    ratio = f"   {seconds / yardstick[0]:5.2f} times {yardstick[0]:.3f} s" if yardstick else ""
    print(f"{work:34} {seconds:7.3f} s {megabytes:5.0f} MB{ratio}", flush=True)


def stereo(timer):
    plain = timer.scene("stereo.kyt", "+W480", "+H360")
    pair = plain + ["Declare=Stereo=1"]
    one_eye, cached, uncached = timer.best(plain, pair, pair + ["Stereo_Cache=off"])
    report("stereo with the StereoCache", cached, one_eye)
    report("stereo without it", uncached, one_eye)


def function(timer):
    calls = 50_000_000
    compiled = timer.folder / "function"
    subprocess.run(["c++", "-O3", "-ffp-contract=off", "-fno-math-errno", BENCH / "function.cpp", "-o", compiled], check=True)
    report("user function against C++", *timer.best(timer.scene("function.kyt", f"Declare=Count={calls}"), [compiled, str(calls)]))


def scaling(timer):
    for work, scene, small, large in [
        ("300,000 objects", "objects.kyt", "Count=30000", "Count=300000"),
        ("1,000,000 triangles", "large_mesh.kyt", "Side=224", "Side=708"),
        ("1,000,000 identifiers", "identifiers.kyt", "Count=100000", "Count=1000000"),
        ("1,000,000 loop passes", "loop.kyt", "Count=100000", "Count=1000000"),
    ]:
        report(f"{work} : a tenth", *timer.best(*(timer.scene(scene, f"Declare={size}") for size in (large, small))))


def built_in(timer):
    report("the built-in benchmark", timer.once([timer.corvel, BUILT_IN / "benchmark.ini", f"+I{BUILT_IN / 'benchmark.kyt'}", "-F"]))


def main():
    benchmarks = {benchmark.__name__: benchmark for benchmark in (stereo, function, scaling, built_in)}
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--corvel", type=Path, required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("names", nargs="*", metavar="BENCHMARK", help=", ".join(benchmarks))
    arguments = parser.parse_args()
    if unknown := set(arguments.names) - set(benchmarks):
        parser.error(f"no such benchmark: {', '.join(unknown)}")
    with tempfile.TemporaryDirectory() as folder:
        for name in arguments.names or benchmarks:
            benchmarks[name](Timer(arguments.corvel.resolve(), arguments.runs, Path(folder)))


if __name__ == "__main__":
    main()
