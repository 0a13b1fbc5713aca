#!/usr/bin/env python3
"""The program as a user runs it, driven from outside on an X screen.

Starts its own Xvfb for each screen asked for (--screens: size and dpi; Qt
takes the screen scale from the screen's size in millimetres, as on a desktop
that does not set Xft.dpi), and in it, one after the other, each as a process
of its own:
  * the program binary as built, with its own main() and logging as shipped
    (standard error to a file), on the emulated device (libkvemu.so preloaded,
    ten bands in use, keep-alive every 2 s as a device sends it), in a working
    folder of its own with the chart layers set in its settings file;
  * the references (bench_reference_window): the reference chart at the
    program's chart size, one notch per wheel event, and a minimal window that
    shows the count of wheel events it got; both with the program's high-DPI
    settings, so at the program's scale (checked: a run whose windows are not
    all at the screen's scale stops).
Wheel notches go through the X server (xdotool, XTest) to band 3's gain knob
(its place from bench_realpath_geometry) or to the middle of a reference,
eight up and eight down, one every --interval seconds. The figure is the CPU
time of all the process's threads (utime + stime of /proc/PID/stat) per notch,
the idle work between notches included; the idle CPU over as long a time with
no notch is printed beside it.

  notch (default): per run and screen, the reference chart, the program with
  every computed layer shown (combined, each band, filtered), the program
  with no curve shown, the minimal wheel window; the ratios of the medians of
  the same run. Prints each run and then, per screen, min / median / max over
  the runs. The screens by default: scale 1 (1440x960 at 96 dpi), 1.0008
  (1600x1000 at 96 dpi: the size rounds to whole millimetres), 0.96
  (QT_SCALE_FACTOR on the first screen), 1.25, 1.5 and 2 (120, 144 and 192
  dpi at 381 mm wide). Each run goes through every screen in turn.

  soak: the program alone with --configs local configurations for --minutes
  minutes of notches and switches of local configuration (a click on a row of
  the sidebar) and, every --import-every seconds, a filter file imported into
  the current configuration through the Import menu and its file dialog; the
  resident memory (VmRSS) every 10 s to --csv and a summary at the end.
  --probe FILE preloads libbench_heap_probe.so: the heap's size, the bytes in
  use and free in it, the pixmap cache and the widgets every 15 s to FILE.

Usage (from build-release/bench after `make bench`):
  python3 ../../bench/xvfb/bench_realpath_x11.py [--runs 5] [--notches 240] [--screens 1600x1000@96,...]
  python3 ../../bench/xvfb/bench_realpath_x11.py soak --configs 100 --minutes 30 --csv soak.csv
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """utime + stime of every thread of the process, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


# 1440 x 960 at 96 dpi is 381 x 254 mm, so the DPI Qt derives from the
# screen's size is 96 exactly and the screen scale 1, as on a desktop that sets
# Xft.dpi. At 1600 x 1000 the size rounds to whole millimetres and the scale
# comes out 1.0008; 1800, 2160 and 2880 pixels at 120, 144 and 192 dpi are
# 381 mm again (1.25, 1.5, 2). Qt takes no scale below 1 from a screen's DPI
# (a 24" 1920 x 1080 panel of 527 mm gives 1, not 0.96), so a scale below 1 is
# asked for with QT_SCALE_FACTOR: "*0.96" after a screen sets it for every
# window on that screen.
SCREENS = "1440x960@96,1600x1000@96,1440x960@96*0.96,1800x1200@120,2160x1440@144,2880x1920@192"


class Xvfb:
    def __init__(self, screen="1440x960@96"):
        screen, _, self.factor = screen.partition("*")
        self.size, _, dpi = screen.partition("@")
        self.dpi = dpi or "96"
        self.display = None
        self.proc = None

    def __enter__(self):
        for n in range(90, 190):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            try:  # two runs started together must not take the same display
                self.claim = f"/tmp/.ko-bench-X{n}"
                os.close(os.open(self.claim, os.O_CREAT | os.O_EXCL))
            except FileExistsError:
                continue
            self.proc = subprocess.Popen(
                ["Xvfb", f":{n}", "-screen", "0", f"{self.size}x24", "-dpi", self.dpi, "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    self.display = f":{n}"
                    os.environ["DISPLAY"] = self.display
                    if self.factor:
                        os.environ["QT_SCALE_FACTOR"] = self.factor
                    time.sleep(0.2)
                    return self
                if self.proc.poll() is not None:
                    break
                time.sleep(0.05)
            self.proc.kill()
            self.proc.wait()
            os.unlink(self.claim)
        sys.exit("no Xvfb could be started")

    def __exit__(self, *exc):
        os.environ.pop("QT_SCALE_FACTOR", None)
        self.proc.terminate()
        self.proc.wait()
        os.unlink(self.claim)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def window_of(pid, timeout=40.0):
    """The mapped top-level window of the process, its place on the screen and
    its width (in the screen's pixels)."""
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                             capture_output=True, text=True).stdout.split()
        for wid in out:
            geo = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", wid).split())
            if int(geo["WIDTH"]) > 200:
                return int(wid), int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"])
        time.sleep(0.1)
    raise RuntimeError(f"process {pid} mapped no window")


def band_line(b, bands):
    if b > bands:
        return "0 1 632 0 0.707"
    return f"1 1 {100 * b * b} {3.0 if b % 2 else -4.5} 1.2"


def make_folder(path, layers, configs, bands=10):
    """A working folder as the program keeps it: the settings file with the
    chart layers and `configs` local configurations (ten bands each, as the
    benchmarks set them; the gain of band 1 differs by row)."""
    for name in ("Workspace_Config", "Target", "Frequency", "config"):
        os.makedirs(os.path.join(path, name), exist_ok=True)
    combined, each, filtered = layers
    settings = {
        "Language": 1, "EQ_save_file_path": path, "Auto_run": False, "Auto_save": False,
        "CloseBehavior": False, "Filtered_FR_alignment": False, "High_sampling_rate_mute": False,
        "Target_Mark": False, "Source_Mark": False, "Each_Mark": each, "Combined_Mark": combined,
        "Filtered_Mark": filtered, "Raw_Mark": False, "KovalinOrvessa_version": "V1.15",
        "Pre_select_tar_index": 0, "Pre_select_fre_index": 0,
    }
    with open(os.path.join(path, "EQ_systemsetting_file.KVconfig"), "w") as f:
        json.dump(settings, f, indent=4)
    if configs > 0:
        rows = []
        for i in range(configs):
            row = {"index": i, "config_name": f"Config {i + 1}", "eq_gain": "1 0"}
            for b in range(1, 12):
                row[f"eq_{b}"] = band_line(b, bands)
            row["eq_1"] = f"1 1 100 {(i % 13) - 6} 1.2"
            rows.append(row)
        for name in ("EQ_config.KVconfig", "EQ_config_R.KVconfig"):
            with open(os.path.join(path, "Workspace_Config", name), "w") as f:
                json.dump(rows, f, indent=4)


def geometry(bench_dir, folder):
    out = subprocess.run([os.path.join(bench_dir, "xvfb", "bench_realpath_geometry"), folder],
                         capture_output=True, text=True, timeout=60).stdout
    g = {"rows": []}
    for line in out.splitlines():
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "row":
            g["rows"].append((int(parts[2]), int(parts[3])))
        elif parts[0] == "scale":
            g["scale"] = float(parts[1])
        else:
            g[parts[0]] = tuple(int(p) for p in parts[1:])
    if "knob" not in g:
        sys.exit("bench_realpath_geometry printed no knob place:\n" + out)
    return g


class Program:
    """The program or a reference, started in `folder`, ended with SIGTERM."""

    def __init__(self, argv, folder, env=None, wrapped=False):
        self.folder = folder
        self.log = open(os.path.join(folder, "stderr.log"), "w")
        full = dict(os.environ)
        full.update(env or {})
        self.proc = subprocess.Popen(argv, cwd=folder, env=full, stdout=self.log, stderr=self.log)
        self.pid = self.proc.pid
        if wrapped:  # the program runs under a tool (heaptrack): find its own process
            self.pid = self.program_pid(os.path.realpath(argv[-1]))
        try:
            self.wid, self.x, self.y, self.width = window_of(self.pid)
        except RuntimeError:
            self.end()
            raise

    def printed_scale(self, timeout=5.0):
        """The scale a reference prints once shown."""
        end = time.time() + timeout
        while time.time() < end:
            with open(os.path.join(self.folder, "stderr.log")) as f:
                for line in f:
                    if line.startswith("scale "):
                        return float(line.split()[1])
            time.sleep(0.1)
        return None

    def program_pid(self, exe, timeout=30.0):
        end = time.time() + timeout
        while time.time() < end:
            for entry in os.listdir("/proc"):
                if not entry.isdigit() or int(entry) == self.proc.pid:
                    continue
                try:
                    if os.path.realpath(f"/proc/{entry}/exe") != exe:
                        continue
                    with open(f"/proc/{entry}/stat") as f:
                        ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                    if ppid == self.proc.pid or entry in os.listdir(f"/proc/{self.proc.pid}/task"):
                        return int(entry)
                except OSError:
                    continue
            time.sleep(0.1)
        raise RuntimeError("the wrapped program did not start")

    def end(self):
        if self.proc.poll() is None:
            os.kill(self.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


def start_program(args, folder, tag):
    trace = os.path.join(folder, "kvemu.trace")
    env = {
        "LD_PRELOAD": args.emulator, "KVEMU_BANDS": "10", "KVEMU_TRACE": trace,
        "KO_INSTANCE_TAG": tag, "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "KVEMU_RECORD": "1" if args.record else "0",
    }
    if getattr(args, "mode", "notch") == "notch":
        # The trace written at each report costs the process a file write a
        # frame, which a device does not; the keep-alive's lines write it out.
        env["KVEMU_TRACE_FLUSH_MS"] = "500"
    if args.probe:  # heap figures every 15 s (heap_probe.cpp)
        env["LD_PRELOAD"] += ":" + os.path.join(args.bench_dir, "xvfb", "libbench_heap_probe.so")
        env["KO_HEAP_PROBE_LOG"] = os.path.abspath(args.probe)
    p = Program(args.wrap.split() + [args.program], folder, env, wrapped=bool(args.wrap))
    p.trace = trace
    return p


def written_frames(program):
    try:
        with open(program.trace) as f:
            return sum(1 for line in f if "W 00 22 33" in line)
    except (OSError, AttributeError):
        return 0


def notches(count, up_first, interval):
    """`count` notches, eight up then eight down, at the pointer; the direction
    the next eight should take, so that rounds in a row stay about where they
    began (and never reach the knob's end, where a notch does nothing)."""
    sent = 0
    up = up_first
    while sent < count:
        n = min(8, count - sent)
        xdotool("click", "--repeat", n, "--delay", int(interval * 1000), 4 if up else 5)
        sent += n
        up = not up
        time.sleep(interval)
    return up


def measure(p, point, args):
    """CPU per notch (ms) of each round and idle CPU per notch period (ms)."""
    xdotool("mousemove", p.x + point[0], p.y + point[1])
    time.sleep(0.5)
    up = notches(16, True, args.interval)  # warm-up
    time.sleep(0.5)
    rounds = []
    for _ in range(args.rounds):
        before = cpu_seconds(p.pid)
        up = notches(args.notches, up, args.interval)
        time.sleep(0.3)
        rounds.append((cpu_seconds(p.pid) - before) * 1000.0 / args.notches)
    start_wall = time.time()
    before = cpu_seconds(p.pid)
    time.sleep(args.notches * args.interval * 1.2)
    idle = (cpu_seconds(p.pid) - before) * 1000.0 / ((time.time() - start_wall) / args.interval)
    return statistics.median(rounds), idle


def device(point, scale):
    """A point in window coordinates in the screen's pixels."""
    return tuple(int(round(v * scale)) for v in point)


def run_screen(args, screen, g, run):
    """One run of every case on one screen; None if a window was not at the
    screen's scale."""
    bench_dir = args.bench_dir
    ref = os.path.join(bench_dir, "xvfb", "bench_reference_window")
    scale = g["scale"]
    cx, cy, cw, ch = g["chart"]
    figures = {}
    for case in args.cases.split(","):
        folder = os.path.join(args.base, f"run{run}-{screen}-{case}")
        os.makedirs(folder)
        if case in ("every", "none"):
            make_folder(folder, (True, True, True) if case == "every" else (False, False, False), 0)
            p = start_program(args, folder, f"realpath{os.getpid()}{run}{case}")
            seen = p.width / g["window"][0]
            point = device(g["knob"], scale)
        else:
            size = (cw, ch) if case == "chart" else g["window"]
            p = Program([ref, case, str(size[0]), str(size[1]), "600"], folder)
            seen = p.printed_scale()
            point = device((size[0] // 2, size[1] // 2), scale)
        try:
            # The program's scale from its window's width (whole pixels), a
            # reference's as it prints it.
            if seen is None or abs(seen - scale) > (1.5 / g["window"][0] if case in ("every", "none") else 1e-4):
                print(f"  !! {case} at scale {seen}, the screen's is {scale:.4f}: not what this run names",
                      flush=True)
                return None
            time.sleep(args.settle if case in ("every", "none") else 1.0)
            frames0 = written_frames(p) if case in ("every", "none") else 0
            cpu, idle = measure(p, point, args)
            frames = (written_frames(p) - frames0) / (args.rounds * args.notches + 16) \
                if case in ("every", "none") else None
        finally:
            p.end()
        figures[case] = (cpu, idle, frames)
    return figures


def run_notch(args):
    screens = args.screens.split(",")
    results = {screen: [] for screen in screens}
    geometries = {}
    args.base = tempfile.mkdtemp(prefix="ko-realpath-")
    try:
        print(f"# {args.rounds} rounds of {args.notches} notches, one every {args.interval * 1000:.0f} ms; "
              f"screens {', '.join(screens)}", flush=True)
        for run in range(args.runs):
            for screen in screens:
                with Xvfb(screen):
                    if screen not in geometries:
                        probe = os.path.join(args.base, f"probe-{screen}")
                        make_folder(probe, (True, True, True), 1)  # its ten bands show band 3's row
                        geometries[screen] = geometry(args.bench_dir, probe)
                        g = geometries[screen]
                        print(f"# {screen}: scale {g['scale']:.4f}, window {g['window']}, knob at {g['knob']}, "
                              f"chart {g['chart'][2]}x{g['chart'][3]}", flush=True)
                    g = geometries[screen]
                    load = loadavg()
                    try:
                        figures = run_screen(args, screen, g, run)
                    except RuntimeError as e:  # a window that never mapped: the run is left out
                        print(f"  !! run {run + 1} {screen}: {e}; the run is left out", flush=True)
                        figures = None
                if figures is None:
                    continue
                if len(figures) < 4:
                    print(f"run {run + 1} {screen} (load {load}): " +
                          "  ".join(f"{k} {v[0]:.2f} ms" for k, v in figures.items()), flush=True)
                    continue
                every, none = figures["every"][0], figures["none"][0]
                r1, r2 = every / figures["chart"][0], none / figures["wheel"][0]
                missed = [case for case in ("every", "none") if figures[case][2] < 5.5]
                print(f"run {run + 1} {screen} scale {g['scale']:.4f} (load {load}): " + "  ".join(
                    f"{k} {v[0]:.2f} ms (idle {v[1]:.2f})" + (f" {v[2]:.1f} frames" if v[2] is not None else "")
                    for k, v in figures.items()) + f"  every/chart {r1:.2f} x  none/wheel {r2:.2f} x", flush=True)
                if missed:
                    # Six frames a notch ("L+R"): fewer means notches missed the knob.
                    print(f"  !! {', '.join(missed)}: fewer than six frames per notch: "
                          "notches missed the knob; the run is left out")
                else:
                    results[screen].append((figures, r1, r2, load))
    finally:
        if not args.keep:
            shutil.rmtree(args.base, ignore_errors=True)
        else:
            print(f"# folders kept in {args.base}")

    def mmm(values):
        v = sorted(values)
        return f"{v[0]:.2f} / {statistics.median(v):.2f} / {v[-1]:.2f}"

    table = []
    for screen in screens:
        rs = results[screen]
        if not rs:
            continue
        scale = geometries[screen]["scale"]
        loads = [float(r[3].split()[0]) for r in rs]
        print(f"\n{screen}, scale {scale:.4f}: over {len(rs)} runs, min / median / max (load at the runs' "
              f"starts: {'; '.join(r[3] for r in rs)})")
        for case, name in (("chart", "reference chart notch"), ("every", "program, every layer shown"),
                           ("none", "program, no curve shown"), ("wheel", "minimal wheel window")):
            print(f"{name:34s} CPU per notch {mmm([r[0][case][0] for r in rs])} ms;"
                  f" idle per notch period {mmm([r[0][case][1] for r in rs])} ms")
        print(f"{'every layer / reference chart':34s} {mmm([r[1] for r in rs])} x   (goal <= 0.70)")
        print(f"{'no curve / minimal wheel window':34s} {mmm([r[2] for r in rs])} x   (goal <= 1.30)")
        table.append(f"| {scale:.4f} | {screen.replace('@', ' at ')} dpi | {len(rs)} "
                     f"| {mmm([r[0]['chart'][0] for r in rs])} | {mmm([r[0]['every'][0] for r in rs])} "
                     f"| **{mmm([r[1] for r in rs])}** | {mmm([r[0]['wheel'][0] for r in rs])} "
                     f"| {mmm([r[0]['none'][0] for r in rs])} | **{mmm([r[2] for r in rs])}** "
                     f"| {min(loads):.1f}-{max(loads):.1f} |")
    if table:
        print("\n| scale | screen | runs | reference chart, ms | every layer, ms | every / chart (<= 0.7) "
              "| wheel window, ms | no curve, ms | no curve / wheel (<= 1.3) | load (1 min) |")
        print("|---|---|---|---|---|---|---|---|---|---|")
        print("\n".join(table))


FILTERS = """Filter Settings file

Preamp: -3.5 dB
Filter 1: ON PK Fc 100 Hz Gain {g} dB Q 1.20
Filter 2: ON PK Fc 400 Hz Gain -4.5 dB Q 1.20
Filter 3: ON PK Fc 900 Hz Gain 3.0 dB Q 1.20
Filter 4: ON PK Fc 1600 Hz Gain -4.5 dB Q 1.20
Filter 5: ON PK Fc 2500 Hz Gain 3.0 dB Q 1.20
"""


def import_filters(p, g, folder, n):
    """Import menu, "Import Filters", the file typed into the file dialog,
    the question answered with its default button (into the current one)."""
    path = os.path.join(folder, f"filters{n % 4}.txt")
    with open(path, "w") as f:
        f.write(FILTERS.format(g=(n % 7) - 3))
    ix, iy = g["import"]
    xdotool("mousemove", p.x + ix, p.y + iy)
    xdotool("click", 1)
    time.sleep(0.4)
    for key in ("Down", "Down", "Down", "Return"):
        xdotool("key", key)
        time.sleep(0.1)
    time.sleep(0.8)
    xdotool("type", "--delay", 5, path)
    xdotool("key", "Return")
    time.sleep(0.6)
    xdotool("key", "Return")
    time.sleep(0.4)


def run_soak(args):
    with Xvfb(args.screen):
        base = tempfile.mkdtemp(prefix="ko-soak-")
        folder = os.path.join(base, "work")
        make_folder(folder, (True, True, True), args.configs)
        g = geometry(args.bench_dir, folder)
        rows = g["rows"]
        print(f"# {args.configs} local configurations, {len(rows)} rows in view, "
              f"{args.minutes} minutes; load {loadavg()}", flush=True)
        p = start_program(args, folder, f"soak{os.getpid()}")
        csv = open(args.csv, "w") if args.csv else None
        start = time.time()
        samples = []
        last_sample = -10.0
        last_import = time.time()
        n = stuck = imports = 0
        try:
            while time.time() - start < args.minutes * 60:
                t = time.time() - start
                if t - last_sample >= 10.0:
                    rss = rss_mb(p.pid)
                    samples.append((t, rss))
                    last_sample = t
                    line = f"{t:.0f},{rss:.2f},{cpu_seconds(p.pid):.2f},{written_frames(p)}"
                    if csv:
                        csv.write(line + "\n")
                        csv.flush()
                    if int(t) % 60 < 10:
                        print(f"{t / 60:5.1f} min  RSS {rss:7.2f} MB", flush=True)
                if p.proc.poll() is not None:
                    sys.exit("the program ended during the soak")
                if rows:
                    rx, ry = rows[n % len(rows)]
                    xdotool("mousemove", p.x + rx, p.y + ry)
                    xdotool("click", 1)
                    time.sleep(0.2)
                xdotool("mousemove", p.x + g["knob"][0], p.y + g["knob"][1])
                frames = written_frames(p)
                notches(32, True, args.interval)
                if written_frames(p) == frames:
                    # Something modal is up (a question the script did not foresee): close it.
                    stuck += 1
                    for _ in range(2):
                        xdotool("key", "Escape")
                        time.sleep(0.3)
                if args.import_every > 0 and time.time() - last_import >= args.import_every and "import" in g:
                    import_filters(p, g, folder, n)
                    imports += 1
                    last_import = time.time()
                n += 1
        finally:
            p.end()
            if csv:
                csv.close()
            if not args.keep:
                shutil.rmtree(base, ignore_errors=True)
    after = [rss for t, rss in samples if t >= 60]
    if after:
        first = after[0]
        print(f"RSS after the first minute {first:.2f} MB, at the end {after[-1]:.2f} MB, "
              f"lowest {min(after):.2f}, highest {max(after):.2f}: spread {max(after) - min(after):.2f} MB "
              f"(goal <= 1 MB); {n} rounds of a switch and 32 notches, {imports} imports, "
              f"{stuck} rounds that found a window in the way; load {loadavg()}")


def main():
    root = os.path.normpath(os.path.join(HERE, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("mode", nargs="?", default="notch", choices=("notch", "soak"))
    ap.add_argument("--bench-dir", default=os.path.join(root, "build-release", "bench"))
    ap.add_argument("--program", default=os.path.join(root, "build-release", "src", "KovalinOrvessa"))
    ap.add_argument("--emulator", default=os.path.join(root, "build-release", "tests", "emulator", "libkvemu.so"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--notches", type=int, default=240)
    ap.add_argument("--interval", type=float, default=0.03)
    ap.add_argument("--settle", type=float, default=3.0)
    ap.add_argument("--configs", type=int, default=100)
    ap.add_argument("--minutes", type=float, default=30)
    ap.add_argument("--import-every", type=float, default=20)
    ap.add_argument("--csv", default="")
    ap.add_argument("--keep", action="store_true")
    ap.add_argument("--wrap", default="", help="run the program under this command (heaptrack -o FILE)")
    ap.add_argument("--probe", default="",
                    help="(soak) the heap's size, bytes in use and free, pixmap cache and widgets every 15 s "
                         "to this CSV file")
    ap.add_argument("--record", action="store_true",
                    help="the emulated device keeps every report in memory (KVEMU_RECORD=1)")
    ap.add_argument("--cases", default="chart,every,none,wheel", help="(notch) the windows driven, in turn")
    ap.add_argument("--screen", default="1440x960@96",
                    help="(soak) the Xvfb screen: size and dpi (96 if not given), as in --screens")
    ap.add_argument("--screens", default=SCREENS,
                    help="(notch) the Xvfb screens, each as WxH@DPI[*QT_SCALE_FACTOR], each run going "
                         "through them in turn")
    args = ap.parse_args()
    # Ended from outside, the Xvfb and the windows started are ended too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended"))
    for path in (args.program, args.emulator, args.bench_dir):
        if not os.path.exists(path):
            sys.exit(f"missing: {path} (make bench)")
    args.program, args.emulator, args.bench_dir = map(os.path.abspath, (args.program, args.emulator, args.bench_dir))
    if args.mode == "notch":
        run_notch(args)
    else:
        run_soak(args)


if __name__ == "__main__":
    main()
