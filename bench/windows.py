#!/usr/bin/env python3
"""Times the Windows program against its console program, both under Wine, on a light scene and a heavy one, with and
without the test extension loaded; with --against, a second build of them too. See docs/performance.md.

Run it under an X server (xvfb-run), as the Windows tests run."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time
from dataclasses import dataclass
from functools import partial
from pathlib import Path

BENCH = Path(__file__).resolve().parent
PROGRAM = r"C:\Corvel\bin\zizuruva.exe"
CONSOLE = r"C:\Corvel\bin\corvel.exe"
EXIT_COMMAND = "2040"
ABOUT_BOX = "Binovue02AboutWinClass"
COPYDATA_RENDER = "2"
# The console program renders a scene once, and then as an animation of this many frames more in one process: the
# difference is what the renders take without the start of Wine and of the program.
EXTRA_FRAMES = 2


@dataclass(frozen=True)
class Case:
    title: str
    scene: str
    width: int
    height: int
    extension: bool = False


CASES = [
    Case("plain, 1024 x 1024", "plain.kyt", 1024, 1024),
    Case("plain, with the test extension", "plain.kyt", 1024, 1024, True),
    Case("slow, 400 x 300", "slow.kyt", 400, 300),
    Case("slow, with the test extension", "slow.kyt", 400, 300, True),
]


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def set_ini(path, section, key, value):
    """Sets a key of a Windows INI file, keeping the rest as it is."""
    lines = path.read_text().splitlines()
    heading = f"[{section}]"
    if heading not in lines:
        lines.append(heading)
    start = lines.index(heading) + 1
    end = next((at for at in range(start, len(lines)) if lines[at].startswith("[")), len(lines))
    lines[start:end] = [f"{key}={value}"] + [line for line in lines[start:end] if line.split("=", 1)[0] != key]
    with open(path, "w", newline="\r\n") as file:
        file.write("\n".join(lines) + "\n")


class Prefix:
    """A build's installer, installed silently into a Wine prefix of its own, as the Windows tests install it."""

    def __init__(self, build, folder, driver, extension):
        self.build, self.folder, self.driver = build, folder, driver
        self.extension = build / "tests" / "windows" / "wine" / "test_extension.dll" if extension else None
        self.log = folder / "stub.log"
        self.env = os.environ | {
            "WINEPREFIX": str(folder / "prefix"),
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "KYT_TEST_LOG": str(self.log),
        }
        self.program = None

    def wine(self, *words, **options):
        """A Windows program run to its end; a render of the benchmark ends within minutes, whatever the machine."""
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        return subprocess.run(["wine", *words], env=self.env, cwd=self.folder, check=True, timeout=900,
                              **(quiet | options))

    def install(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        (self.folder / "prefix").mkdir(parents=True)
        # One Wine server for the whole run, started apart: one that a driver call started would keep that call's
        # output open after it ended.
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.wine("wineboot", "-i")
        # Without a window manager, as under xvfb-run, Wine waits two seconds at each window hidden unless told this.
        self.wine("reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f")
        self.wine(self.build / "corvel-3.5-binovue-0.2-setup.exe", "/S", r"/D=C:\Corvel")
        ini = self.folder / "prefix" / "drive_c" / "Corvel" / "INI" / "ZIZURUVA.INI"
        # What a first start would show, the sound and box at the end of a render, and the question whether the
        # scenes of this folder may be read are kept out of the way.
        for section, key, value in [
            ("General", "ItsAboutTime", "4102444800"),
            ("TipOfTheDay", "Enabled", "0"),
            ("Info", "RenderCompleteSound", "1"),
            ("Renderer", "Completion", "2260"),
            ("Permitted Input Paths", "1", windows_path(BENCH)),
        ]:
            set_ini(ini, section, key, value)
        if self.extension:
            set_ini(ini, "GuiExtensions", "ExtDll00", windows_path(self.extension))

    def drive(self, *words):
        """The test driver's answer, once it has ended."""
        run = self.wine(self.driver, *words, stdout=subprocess.PIPE, stderr=None, text=True)
        return run.stdout.replace("\r", "").strip()

    def start(self, warm_up):
        """The Windows program, running and its window shown, after one render that is not timed."""
        self.program = subprocess.Popen(["wine", PROGRAM], env=self.env, cwd=self.folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.drive("wait-window", "60")
        # A first start shows the about box, which holds the window thread in a loop of its own.
        self.drive("wait-class", ABOUT_BOX, "30")
        self.drive("close", "Binovue")
        self.render(warm_up)

    def render(self, ini):
        """Milliseconds from the request to render to its answer, which comes as the render ends."""
        renders_ended = self.ended_renders()
        answer, milliseconds = self.drive("time-copydata", COPYDATA_RENDER, windows_path(ini)).split()
        if answer != "0" or (self.extension and self.ended_renders() != renders_ended + 1):
            sys.exit(f"The Windows program of {self.build} did not render {ini.name}")
        return int(milliseconds)

    def ended_renders(self):
        """How many renders the test extension has seen end in success."""
        return self.log.read_text().count("extension event 2 0\n") if self.log.exists() else 0

    def console(self, ini, *options):
        """Milliseconds of one whole process of the console program."""
        started = time.monotonic()
        self.wine(CONSOLE, windows_path(ini), "-D", *options)
        return (time.monotonic() - started) * 1000

    def stop(self):
        if self.program and self.program.poll() is None:
            self.drive("command", EXIT_COMMAND)
            self.program.wait(60)

    def end(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL)


def render_ini(folder, case):
    """The options of a case, which both programs read: no antialiasing and no file."""
    ini = folder / f"{Path(case.scene).stem}-{case.width}x{case.height}.ini"
    ini.write_text(f"Input_File_Name={windows_path(BENCH / case.scene)}\nWidth={case.width}\nHeight={case.height}\n"
                   "Antialias=Off\nOutput_to_File=Off\n")
    return ini


class Build:
    """One build's two Windows programs, one without the test extension and one with it, and its console program."""

    def __init__(self, name, folder, work, driver):
        self.name, self.folder = name, folder
        self.prefixes = {extension: Prefix(folder, work / f"{name}{'-extension' if extension else ''}", driver,
                                           extension) for extension in (False, True)}

    def describe(self):
        source = next(line.split("=", 1)[1] for line in (self.folder / "CMakeCache.txt").read_text().splitlines()
                      if line.startswith("CMAKE_HOME_DIRECTORY:"))
        commit = subprocess.run(["git", "-C", source, "describe", "--always", "--dirty=, changed"],
                                capture_output=True, text=True).stdout.strip()
        return f"{self.name}: {self.folder} ({commit or 'no commit'})"


def measurements(builds, inis):
    """What one run measures, by (case, what, build): the Windows program in every case, and the console program, which
    has no extension, in the cases without. The builds' figures of a kind follow each other."""
    measures = {}
    for case in CASES:
        for build in builds:
            measures[case, "windows", build.name] = partial(build.prefixes[case.extension].render, inis[case])
        if case.extension:
            continue
        for what, frames in ("process", []), ("frames", ["+KFI1", f"+KFF{1 + EXTRA_FRAMES}"]):
            for build in builds:
                measures[case, what, build.name] = partial(build.prefixes[False].console, inis[case], *frames)
    return measures


def take_turns(measures, runs):
    """Every measurement once in turn, runs times over, the order reversed every other time, so that a busy spell of
    the machine falls on all of them."""
    order = list(measures)
    times = {key: [] for key in order}
    for run in range(runs):
        for key in order if run % 2 == 0 else reversed(order):
            times[key].append(measures[key]())
        print(f"run {run + 1} of {runs} done", file=sys.stderr, flush=True)
    return times


def figures(times, case, build):
    """The Windows program's times, the console program's per render and per whole process."""
    plain = next(other for other in CASES if other.scene == case.scene and not other.extension)
    processes = times[plain, "process", build]
    animations = times[plain, "frames", build]
    per_render = [(frames - process) / EXTRA_FRAMES for frames, process in zip(animations, processes)]
    return times[case, "windows", build], per_render, processes


def spread(values, unit="", digits=0):
    """The median, and the middle half of the values: from the first quartile to the third."""
    low, median, high = statistics.quantiles(values, n=4) if len(values) > 1 else values * 3
    return f"{median:.{digits}f}{unit} ({low:.{digits}f}-{high:.{digits}f})"


def paired_ratio(before, after):
    """The ratios of the times of the same run, which took their turns next to each other."""
    return spread([late / early for early, late in zip(before, after)], digits=2)


def report(builds, times, runs):
    print(f"""Windows: the median of {runs} renders in one running program, each from the request to its answer.
console, per render: a process of {1 + EXTRA_FRAMES} frames less one of a single frame, over {EXTRA_FRAMES}; the \
median of {runs}. Start-up does not count.
console, whole process: a single frame, from the start of the process to its end; the median of {runs}.
Each median is followed by the middle half of the times, from the first quartile to the third. The ratio is Windows
over console per render.""")
    if len(builds) == 2:
        print("The second build over the first: the median of each run's ratios, of times taken one after the other.")
    for build in builds:
        print(build.describe())
    width = 24
    titles = ("", "Windows", "console, per render", "console, whole")
    columns = "".join(f"{title:{width}}" for title in titles) + "ratio"
    for case in CASES:
        print(f"\n{case.title}\n{columns}")
        for build in builds:
            series = figures(times, case, build.name)
            print(f"{build.name:{width}}" + "".join(f"{spread(values, ' ms'):{width}}" for values in series)
                  + f"{statistics.median(series[0]) / statistics.median(series[1]):.2f}")
        if len(builds) == 2:
            pairs = zip(*(figures(times, case, build.name) for build in builds))
            print(f"{f'{builds[1].name} / {builds[0].name}':{width}}"
                  + "".join(f"{paired_ratio(*pair):{width}}" for pair in pairs).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path, help="the build folder of the windows preset, tests and installer made")
    parser.add_argument("--against", type=Path, metavar="BUILD_FOLDER", help="another such build folder to compare")
    parser.add_argument("--runs", type=int, default=4)
    arguments = parser.parse_args()
    work = arguments.build.resolve() / "wine-bench"
    driver = arguments.build.resolve() / "tests" / "windows" / "wine" / "zizuruva_driver.exe"
    builds = [Build("this", arguments.build.resolve(), work, driver)]
    if arguments.against:
        builds.insert(0, Build("against", arguments.against.resolve(), work, driver))
    prefixes = [prefix for build in builds for prefix in build.prefixes.values()]
    try:
        for prefix in prefixes:
            prefix.install()
        inis = {case: render_ini(work, case) for case in CASES}
        for prefix in prefixes:
            prefix.start(inis[CASES[0]])
        times = take_turns(measurements(builds, inis), arguments.runs)
        for prefix in prefixes:
            prefix.stop()
    finally:
        for prefix in prefixes:
            prefix.end()
    report(builds, times, arguments.runs)


if __name__ == "__main__":
    main()
