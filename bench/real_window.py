#!/usr/bin/python3
"""make bench: the real program in a real (virtual) X window, as a user starts it.

Starts the Release `kelvane` under a private Xvfb (1400x900x24, software rendering, a private home
for each launch) and measures, for a file of one 1 MB line, a file of 100,000 entries and the
largest file Kelvane opens (64 MiB):
  - from `kelvane PROJECT` to the first frame that shows the file, the CPU time spent until the
    process is idle, and its peak memory against the file's size;
  - ten window resizes between 900 and 1,600 pixels wide: all of them, and the longest;
  - for the largest file: a progress bar after its tab is clicked, a click on another tab while it
    loads, keystrokes at the end of its raw text, and switching the raw text to the form;
  - keystrokes at the end of the raw text of a 10 MB file;
  - keystrokes at the end of the raw text of a file of 100,000 entries, some of which the four
    programs chosen as its readers (set in the settings before launch) read differently;
and the start-up of the program on examples/demo against an empty Qt Quick window (the `qml`
runtime, same style and backend), from launch to a mapped window, the median of a few of each.
Every figure is taken without and with the accessibility bridge a screen reader turns on
(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 with the AT-SPI registry running), beside its goal. The passes
alternate (without, with, with, without, ...: --rounds of each) and each figure is the median of its
passes, so a change between passes (the page cache, the machine's load) weighs on both alike.

What a frame showed comes from the program itself: KELVANE_FRAME_LOG names a file it appends a line
to for every frame (its time on the same monotonic clock as ours, the window's width, the form's
rows, the raw text's length, whether a progress bar shows, the selected file). Keys, clicks and
resizes go through the X server (XTEST), as a user's would. Every wait has a time limit: a figure
that was not reached says "timed out after N s", and the rest of that file's steps are skipped.

  real_window.py KELVANE [--qml QML] [--runs N] [--rounds N]
                 [--only longline,entries,largest,tenmb,readers,startup]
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
ROOT = os.path.dirname(HERE)
WIDTHS = [1600, 900, 1500, 1000, 1400, 1100, 1600, 900, 1300, 1200]
LARGEST = 64 * 1024 * 1024
TEN_MB = 10 * 1000 * 1000

# The goals beside each figure: (text, check).
GOALS = {
    "longline.first_frame": ("< 1 s", lambda v: v < 1000),
    "longline.cpu": ("< 2 s", lambda v: v < 2000),
    "longline.resize_longest": ("< 50 ms", lambda v: v < 50),
    "entries.first_frame": ("< 500 ms", lambda v: v < 500),
    "largest.progress_at_launch": ("< 100 ms", lambda v: v < 100),
    "largest.progress": ("< 100 ms", lambda v: v < 100),
    "largest.click_during_load": ("< 100 ms", lambda v: v < 100),
    "largest.keystroke_worst": ("< 250 ms", lambda v: v < 250),
    "tenmb.keystroke_worst": ("< 60 ms", lambda v: v < 60),
    "readers.keystroke_worst": ("< 16 ms", lambda v: v < 16),
    "largest.text_to_form": ("< 3 s, a progress bar if over 100 ms", None),
    "largest.peak_ratio": ("<= 6x", lambda v: v <= 6),
    "largest.peak_end_ratio": ("<= 6x", lambda v: v <= 6),
    "startup.ratio": ("<= 1.1x", lambda v: v <= 1.1),
}


class Unmet(Exception):
    """A figure that could not be taken; its text stands in the report instead."""


class TimedOut(Unmet):
    def __init__(self, seconds):
        super().__init__(f"timed out after {seconds:g} s")
        self.seconds = seconds


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


# ---------------------------------------------------------------------------------------------
# The files.

def write_fixtures(folder):
    """The projects, each with its .env, made once; each launch gets a fresh copy."""
    projects = {}
    longline = os.path.join(folder, "longline")
    os.makedirs(longline)
    with open(os.path.join(longline, ".env"), "wb") as f:
        f.write(b"BIG=" + b"x" * 1_000_000 + b"\nAFTER=1\n")
    projects["longline"] = longline

    entries = os.path.join(folder, "entries")
    os.makedirs(entries)
    lines = []
    for i in range(100_000):
        if i % 20 == 0:
            lines.append(("\n" if i else "") + f"# Section {i // 20}\n# What these settings are for")
        lines.append(f"KEY_{i}=value-{i * 31}")
    with open(os.path.join(entries, ".env"), "w") as f:
        f.write("\n".join(lines) + "\n")
    projects["entries"] = entries

    # The largest file Kelvane opens, of ordinary entries (a few KB short of the limit, so the
    # keystrokes typed into it keep it openable), and a small file beside it for its other tab.
    largest = os.path.join(folder, "largest")
    os.makedirs(largest)
    write_entries(os.path.join(largest, ".env"), LARGEST - 4096)
    with open(os.path.join(largest, ".env.local"), "w") as f:
        f.write("A=1\n")
    projects["largest"] = largest

    tenmb = os.path.join(folder, "tenmb")
    os.makedirs(tenmb)
    write_entries(os.path.join(tenmb, ".env"), TEN_MB)
    projects["tenmb"] = tenmb

    # 100,000 entries, every 1,000th of which its readers read differently ("#" with no blank
    # before it: a comment to dotenv, part of the value to python-dotenv, the shell and docker).
    readers = os.path.join(folder, "readers")
    os.makedirs(readers)
    with open(os.path.join(readers, ".env"), "w") as f:
        f.write("".join(f"KEY_{i}=pass#{i}\n" if i % 1000 == 0 else f"KEY_{i}=value-{i * 31}\n"
                        for i in range(100_000)))
    projects["readers"] = readers
    return projects


def write_entries(path, size):
    """A file of `size` bytes of ordinary entries, its last line a comment that fills it up."""
    with open(path, "wb") as f:
        written, i, chunk = 0, 0, []
        while True:
            line = b"KEY_%d=value number %d # note\n" % (i, i * 7919)
            if written + len(line) > size - 2:
                break
            chunk.append(line)
            written += len(line)
            i += 1
            if len(chunk) == 10000:
                f.write(b"".join(chunk))
                chunk = []
        f.write(b"".join(chunk))
        f.write(b"#" * (size - written - 1) + b"\n")


def fresh_copy(project, into):
    target = os.path.join(into, os.path.basename(project))
    shutil.copytree(project, target)
    return target


# ---------------------------------------------------------------------------------------------
# The X server, and the program on it.

class Desktop:
    def __init__(self, work):
        self.work = work
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1400x900x24",
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            part = os.read(read, 16)
            if not part:
                break
            number += part
        os.close(read)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        from Xlib import X, display
        self.X = X
        self.d = display.Display(self.name)
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()

    def close(self):
        try:
            self.d.close()
        except Exception:
            pass
        self.xvfb.terminate()
        self.xvfb.wait()

    def drain(self):
        while self.d.pending_events():
            self.d.next_event()

    def wait_mapped(self, pid, start, timeout):
        """Milliseconds from `start` until a top-level window of `pid` is mapped, and the window."""
        import select
        deadline = time.monotonic() + timeout
        while True:
            while self.d.pending_events():
                event = self.d.next_event()
                if event.type == self.X.MapNotify and self.window_pid(event.window) == pid:
                    return now_ms() - start, event.window
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimedOut(timeout)
            select.select([self.d.fileno()], [], [], min(left, 0.05))

    def window_pid(self, window):
        try:
            atom = self.d.intern_atom("_NET_WM_PID")
            value = window.get_full_property(atom, self.X.AnyPropertyType)
            return value.value[0] if value else None
        except Exception:
            return None

    # Input, as a user's: through the server.
    def key(self, name, modifiers=()):
        from Xlib import XK
        from Xlib.ext import xtest
        codes = [self.d.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        for c in codes:
            xtest.fake_input(self.d, self.X.KeyPress, c)
        xtest.fake_input(self.d, self.X.KeyPress, code)
        xtest.fake_input(self.d, self.X.KeyRelease, code)
        for c in reversed(codes):
            xtest.fake_input(self.d, self.X.KeyRelease, c)
        self.d.sync()

    def move(self, x, y):
        from Xlib.ext import xtest
        xtest.fake_input(self.d, self.X.MotionNotify, x=int(x), y=int(y))
        self.d.sync()

    def click(self, x, y):
        from Xlib.ext import xtest
        self.move(x, y)
        xtest.fake_input(self.d, self.X.ButtonPress, 1)
        xtest.fake_input(self.d, self.X.ButtonRelease, 1)
        self.d.sync()

    def resize(self, window, width):
        window.configure(width=width)
        self.d.sync()


class FrameLog:
    def __init__(self, path, process=None):
        self.path = path
        self.process = process
        self.offset = 0
        self.frames = []
        self.partial = b""

    def read(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return
        self.offset += len(data)
        data = self.partial + data
        lines = data.split(b"\n")
        self.partial = lines.pop()
        for line in lines:
            parts = line.decode(errors="replace").split(" ", 6)
            if len(parts) < 2 or parts[1] != "frame" or len(parts) < 7:
                continue
            frame = {"t": float(parts[0])}
            for field in parts[2:]:
                key, _, value = field.partition("=")
                frame[key] = value if key == "file" else int(value)
            self.frames.append(frame)

    def wait(self, after, test, timeout):
        """The first frame drawn after `after` that passes `test`: (its time, the frame)."""
        deadline = time.monotonic() + timeout
        index = 0
        while True:
            self.read()
            while index < len(self.frames):
                frame = self.frames[index]
                index += 1
                if frame["t"] >= after and test(frame):
                    return frame["t"], frame
            if self.process and self.process.poll() is not None:
                raise Unmet(f"the program exited (status {self.process.returncode})")
            if time.monotonic() > deadline:
                raise TimedOut(timeout)
            time.sleep(0.003)

    def any_since(self, after, test):
        self.read()
        return [f for f in self.frames if f["t"] >= after and test(f)]


def proc_file(pid, name):
    try:
        with open(f"/proc/{pid}/{name}") as f:
            text = f.read()
    except OSError:
        raise Unmet("the program exited")
    # An exited process that its parent has not waited for yet is a zombie, and reads as one.
    if name == "stat" and text.rsplit(")", 1)[1].split()[0] == "Z":
        raise Unmet("the program exited")
    return text


def cpu_ms(pid):
    fields = proc_file(pid, "stat").rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")


def peak_mb(pid):
    for line in proc_file(pid, "status").splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024.0
    return 0.0


def wait_idle(pid, timeout, quiet_ms=500, allowed_ms=30):
    """The process's CPU time once it has used at most `allowed_ms` in `quiet_ms`."""
    deadline = time.monotonic() + timeout
    samples = []
    while True:
        samples.append((now_ms(), cpu_ms(pid)))
        while len(samples) > 1 and samples[-1][0] - samples[1][0] >= quiet_ms:
            samples.pop(0)
        if samples[-1][0] - samples[0][0] >= quiet_ms and samples[-1][1] - samples[0][1] <= allowed_ms:
            return samples[0][1]
        if time.monotonic() > deadline:
            raise TimedOut(timeout)
        time.sleep(0.05)


class Launch:
    """One run of a program with a private home, runtime folder and frame log."""

    def __init__(self, desktop, work, command, bridge, frame_log=True, settings=None):
        self.home = tempfile.mkdtemp(dir=work, prefix="home-")
        if settings:
            # Kelvane's settings file, as QSettings writes it: each value a quoted string.
            os.makedirs(os.path.join(self.home, ".config", "Kelvane"))
            with open(os.path.join(self.home, ".config", "Kelvane", "Kelvane.conf"), "w") as f:
                f.write("[General]\n" + "".join(f"{key}={json.dumps(value)}\n" for key, value in settings.items()))
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "KELVANE_", "XDG_")) and k not in ("WAYLAND_DISPLAY",)}
        env.update(DISPLAY=desktop.name, HOME=self.home, XDG_CONFIG_HOME=self.home + "/.config",
                   XDG_DATA_HOME=self.home + "/.local/share", XDG_RUNTIME_DIR=runtime,
                   QT_QUICK_BACKEND="software", QT_QUICK_CONTROLS_STYLE="Fusion")
        if bridge:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.log = FrameLog(os.path.join(self.home, "frames")) if frame_log else None
        if frame_log:
            env["KELVANE_FRAME_LOG"] = self.log.path
        desktop.drain()
        self.start = now_ms()
        with open(os.path.join(self.home, "stderr"), "wb") as errors:
            self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        self.pid = self.process.pid
        if self.log:
            self.log.process = self.process

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# ---------------------------------------------------------------------------------------------
# The figures.

def measure_resizes(desktop, launch, window, result, prefix):
    times = []
    try:
        for width in WIDTHS:
            start = now_ms()
            desktop.resize(window, width)
            shown, _ = launch.log.wait(start, lambda f, w=width: f.get("width") == w, 20)
            times.append(shown - start)
    except Unmet as error:
        result[prefix + "resize_total"] = f"{error} ({len(times)} of {len(WIDTHS)} done)"
        result[prefix + "resize_longest"] = str(error)
        raise
    result[prefix + "resize_total"] = sum(times)
    result[prefix + "resize_longest"] = max(times)


def open_file(desktop, work, kelvane, project, bridge, rows_at_least, timeout, result, prefix):
    """Launches `kelvane PROJECT`; records the first frame showing .env, CPU, memory and resizes."""
    launch = Launch(desktop, work, [kelvane, project], bridge)
    env_file = os.path.join(project, ".env")
    size = os.path.getsize(env_file)
    step = "first_frame"
    try:
        _, window = desktop.wait_mapped(launch.pid, launch.start, timeout)
        shown, _ = launch.log.wait(launch.start, lambda f: f.get("file") == env_file and f.get("form", -1) >= rows_at_least,
                                   timeout)
        result[prefix + "first_frame"] = shown - launch.start
        # Whether the load held the window: a progress bar soon after its first frame.
        drawn = launch.log.any_since(launch.start, lambda f: True)[0]["t"]
        result[prefix + "window_first_frame"] = drawn - launch.start
        progress = launch.log.any_since(launch.start, lambda f: f.get("progress") == 1)
        result[prefix + "progress_at_launch"] = progress[0]["t"] - drawn if progress else "none"
        step = "cpu"
        result[prefix + "cpu"] = wait_idle(launch.pid, timeout)
        result[prefix + "peak_mb"] = peak_mb(launch.pid)
        result[prefix + "peak_ratio"] = result[prefix + "peak_mb"] / (size / 1048576.0)
        step = "resizes"
        measure_resizes(desktop, launch, window, result, prefix)
        wait_idle(launch.pid, timeout)
        return launch, window
    except Unmet as error:
        if step != "resizes":
            result[prefix + step] = str(error)
        launch.stop()
        return None, None


def tab_positions(desktop, work, kelvane, project):
    """Where the file tabs of `project` are, asked of the accessibility tree of a launch on a
    copy with small files (the same names, so the same tabs)."""
    import pyatspi
    launch = Launch(desktop, work, [kelvane, project], True, frame_log=False)
    try:
        desktop.wait_mapped(launch.pid, launch.start, 30)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            found = {}

            def walk(node, depth=0):
                if node is None or depth > 40:
                    return
                try:
                    if node.getRoleName() == "page tab" and node.name:
                        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                        found[node.name.split(" (")[0]] = (box.x + box.width / 2, box.y + box.height / 2)
                    children = list(node)
                except Exception:
                    return
                for child in children:
                    walk(child, depth + 1)
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "Kelvane":
                    walk(app)
            if ".env" in found and ".env.local" in found:
                return found
            time.sleep(0.2)
        raise RuntimeError("the file tabs were not found in the accessibility tree")
    finally:
        launch.stop()


def largest_file(desktop, work, kelvane, template, bridge, tabs, result):
    project = fresh_copy(template, tempfile.mkdtemp(dir=work))
    launch, window = open_file(desktop, work, kelvane, project, bridge, 1000, 60, result, "largest.")
    if not launch:
        return
    env_file = os.path.join(project, ".env")
    local = os.path.join(project, ".env.local")
    big = lambda f: f.get("file") == env_file and f.get("form", -1) >= 1000  # noqa: E731
    try:
        # Away to the small file, then its tab clicked: a progress bar; and while it loads, a
        # click on the other tab, answered by a frame of the other file.
        step = "click_during_load"
        start = now_ms()
        desktop.click(*tabs[".env.local"])
        launch.log.wait(start, lambda f: f.get("file") == local and f.get("form", -1) >= 1, 60)
        wait_idle(launch.pid, 60)
        # The other tab is clicked once the progress bar shows, or 250 ms after the click (a
        # window that does not draw then still has the click queued).
        start = now_ms()
        desktop.click(*tabs[".env"])
        try:
            shown, _ = launch.log.wait(start, lambda f: f.get("progress") == 1, 0.25)
            result["largest.progress"] = shown - start
        except TimedOut:
            result["largest.progress"] = "none"
        clicked = now_ms()
        desktop.click(*tabs[".env.local"])
        answered, _ = launch.log.wait(
            clicked, lambda f: f.get("file") == local and f.get("form", -1) >= 1 and f.get("progress") == 0, 60)
        result["largest.click_during_load"] = answered - clicked
        if result["largest.progress"] == "none":
            progress = launch.log.any_since(start, lambda f: f.get("progress") == 1)
            if progress:
                result["largest.progress"] = progress[0]["t"] - start
        wait_idle(launch.pid, 60)

        # Its tab again, then its raw text, typed into at the end, and back to the form.
        step = "open_again"
        start = now_ms()
        desktop.click(*tabs[".env"])
        shown, _ = launch.log.wait(start, big, 60)
        result["largest.open_again"] = shown - start
        wait_idle(launch.pid, 60)
        step = "form_to_text"
        desktop.move(700, 500)
        start = now_ms()
        desktop.key("2", ["Control_L"])
        shown, frame = launch.log.wait(start, lambda f: f.get("text", -1) > 1000, 60)
        result["largest.form_to_text"] = shown - start
        wait_idle(launch.pid, 60)
        step = "keystroke_worst"
        type_at_end(desktop, launch, result, "largest.")
        wait_idle(launch.pid, 60)
        step = "text_to_form"
        desktop.move(700, 500)
        start = now_ms()
        desktop.key("1", ["Control_L"])
        shown, _ = launch.log.wait(start, lambda f: f.get("form", -1) >= 1000, 60)
        result["largest.text_to_form"] = shown - start
        shown_progress = launch.log.any_since(start, lambda f: f.get("progress") == 1)
        result["largest.text_to_form_progress"] = "with progress" if shown_progress else "no progress"
        wait_idle(launch.pid, 60)
        result["largest.peak_end_mb"] = peak_mb(launch.pid)
        result["largest.peak_end_ratio"] = result["largest.peak_end_mb"] / (os.path.getsize(env_file) / 1048576.0)
    except Unmet as error:
        result["largest." + step] = str(error)
    finally:
        launch.stop()


def type_at_end(desktop, launch, result, prefix):
    """Ten keystrokes at the end of the raw text shown, at a typist's pace (each after the frame
    of the one before and a pause longer than the wait before the text is read again)."""
    desktop.click(700, 500)
    desktop.key("End", ["Control_L"])
    time.sleep(0.3)
    launch.log.read()
    length = launch.log.frames[-1].get("text", -1)
    keys = []
    deadline = time.monotonic() + 60
    for _ in range(10):
        if time.monotonic() > deadline:
            raise TimedOut(60)
        start = now_ms()
        desktop.key("x")
        shown, frame = launch.log.wait(start, lambda f, n=length: f.get("text", -1) > n, 30)
        length = frame["text"]
        keys.append(shown - start)
        time.sleep(0.2)
    result[prefix + "keystroke_median"] = statistics.median(keys)
    result[prefix + "keystroke_worst"] = max(keys)


def typed_at_end(desktop, work, kelvane, project, bridge, result, prefix, settings=None):
    """The project launched on, its .env switched to the raw text and typed into at the end."""
    launch = Launch(desktop, work, [kelvane, project], bridge, settings=settings)
    env_file = os.path.join(project, ".env")
    try:
        desktop.wait_mapped(launch.pid, launch.start, 60)
        launch.log.wait(launch.start, lambda f: f.get("file") == env_file and f.get("form", -1) >= 1000, 60)
        wait_idle(launch.pid, 60)
        desktop.move(700, 500)
        start = now_ms()
        desktop.key("2", ["Control_L"])
        launch.log.wait(start, lambda f: f.get("text", -1) > 1000, 60)
        wait_idle(launch.pid, 60)
        type_at_end(desktop, launch, result, prefix)
    except Unmet as error:
        result[prefix + "keystroke_worst"] = str(error)
    finally:
        launch.stop()


def ten_mb_text(desktop, work, kelvane, template, bridge, result):
    """A 10 MB file launched on, switched to its raw text, typed into at the end."""
    project = fresh_copy(template, tempfile.mkdtemp(dir=work))
    typed_at_end(desktop, work, kelvane, project, bridge, result, "tenmb.")


# The readers chosen for the readers row's project.
READERS = ["dotenv", "python-dotenv", "sh", "docker"]


def readers_text(desktop, work, kelvane, template, bridge, result):
    """A file of 100,000 entries whose project has four readers chosen, switched to its raw text
    (its differently read lines marked), typed into at the end."""
    project = os.path.realpath(fresh_copy(template, tempfile.mkdtemp(dir=work)))
    chosen = json.dumps({project: {"chosen": READERS}}, separators=(",", ":"))
    typed_at_end(desktop, work, kelvane, project, bridge, result, "readers.", settings={"kelvane.projectReaders": chosen})


def startup(desktop, work, kelvane, qml, runs, bridge, result):
    empty = os.path.join(HERE, "empty_window.qml")
    demo = os.path.join(ROOT, "examples", "demo")
    programs = {"kelvane": lambda: [kelvane, fresh_copy(demo, tempfile.mkdtemp(dir=work))],
                "empty": lambda: [qml, "--apptype", "gui", empty]}
    times = {name: [] for name in programs}
    for _ in range(runs):
        for name, command in programs.items():
            launch = Launch(desktop, work, command(), bridge, frame_log=False)
            try:
                mapped, _ = desktop.wait_mapped(launch.pid, launch.start, 30)
                times[name].append(mapped)
            except Unmet as error:
                result["startup." + name] = str(error)
                return
            finally:
                launch.stop()
    result["startup.kelvane"] = statistics.median(times["kelvane"])
    result["startup.empty"] = statistics.median(times["empty"])
    result["startup.ratio"] = result["startup.kelvane"] / result["startup.empty"]


def run_variant(args):
    """One pass over every figure, in this process's own D-Bus session."""
    bridge = args.variant == "bridge"
    work = tempfile.mkdtemp(prefix="kelvane-real-window-")
    result = {}
    desktop = None
    try:
        if bridge:
            # The AT-SPI bus and its registry, as a screen reader has them running.
            import pyatspi
            pyatspi.Registry.getDesktop(0).childCount
        desktop = Desktop(work)
        projects = json.loads(args.projects)
        wanted = (set(args.only.split(",")) if args.only
                  else {"longline", "entries", "largest", "tenmb", "readers", "startup"})
        for name, rows in (("longline", 2), ("entries", 1000)):
            if name not in wanted:
                continue
            launch, _ = open_file(desktop, work, args.kelvane, fresh_copy(projects[name], tempfile.mkdtemp(dir=work)),
                                  bridge, rows, 45, result, name + ".")
            if launch:
                launch.stop()
        if "largest" in wanted:
            largest_file(desktop, work, args.kelvane, projects["largest"], bridge, json.loads(args.tabs), result)
        if "tenmb" in wanted:
            ten_mb_text(desktop, work, args.kelvane, projects["tenmb"], bridge, result)
        if "readers" in wanted:
            readers_text(desktop, work, args.kelvane, projects["readers"], bridge, result)
        if "startup" in wanted:
            startup(desktop, work, args.kelvane, args.qml, args.runs, bridge, result)
    finally:
        if desktop:
            desktop.close()
        shutil.rmtree(work, ignore_errors=True)
    print(json.dumps(result))


# ---------------------------------------------------------------------------------------------
# The report.

def figure(value, unit="ms"):
    if isinstance(value, str):
        return value
    if unit == "ms":
        return f"{value / 1000:.2f} s" if value >= 10000 else f"{value:.0f} ms"
    if unit == "MB":
        return f"{value:.0f} MB"
    if unit == "x":
        return f"{value:.2f}x"
    return f"{value}"


def verdict(key, value, result):
    goal = GOALS.get(key)
    if not goal:
        return ""
    if isinstance(value, str):
        return f"  [goal {goal[0]}: FAIL]"
    if key == "largest.text_to_form":
        passed = value < 3000 and (value < 100 or result.get("largest.text_to_form_progress") == "with progress")
    else:
        passed = goal[1](value)
    return f"  [goal {goal[0]}: {'PASS' if passed else 'FAIL'}]"


ROWS = [
    ("1 MB line", "longline.", [("window_first_frame", "the window's first frame", "ms"),
                                 ("first_frame", "first frame showing the file", "ms"), ("cpu", "CPU until idle", "ms"),
                                 ("peak_mb", "peak memory", "MB"), ("peak_ratio", "x the file", "x"),
                                 ("resize_total", "10 resizes", "ms"), ("resize_longest", "longest resize frame", "ms")]),
    ("100,000 entries", "entries.", [("window_first_frame", "the window's first frame", "ms"),
                                      ("first_frame", "first frame showing the file", "ms"), ("cpu", "CPU until idle", "ms"),
                                      ("peak_mb", "peak memory", "MB"), ("peak_ratio", "x the file", "x"),
                                      ("resize_total", "10 resizes", "ms"), ("resize_longest", "longest resize frame", "ms")]),
    ("64 MiB", "largest.", [("window_first_frame", "the window's first frame", "ms"),
                             ("progress_at_launch", "progress shown after that frame", "ms"),
                             ("first_frame", "first frame showing the file", "ms"), ("cpu", "CPU until idle", "ms"),
                             ("peak_mb", "peak memory once shown", "MB"), ("peak_ratio", "x the file", "x"),
                             ("resize_total", "10 resizes", "ms"), ("resize_longest", "longest resize frame", "ms"),
                             ("progress", "progress shown after a click", "ms"),
                             ("click_during_load", "click on another tab during the load answered", "ms"),
                             ("open_again", "its tab clicked again: shown", "ms"),
                             ("form_to_text", "Form -> Text", "ms"),
                             ("keystroke_median", "keystroke at the end of the text, median", "ms"),
                             ("keystroke_worst", "keystroke, worst", "ms"),
                             ("text_to_form", "Text -> Form", "ms"), ("text_to_form_progress", "", "text"),
                             ("peak_end_mb", "peak memory after all of these", "MB"), ("peak_end_ratio", "x the file", "x")]),
    ("10 MB raw text", "tenmb.", [("keystroke_median", "keystroke at the end of the text, median", "ms"),
                                   ("keystroke_worst", "keystroke, worst", "ms")]),
    ("100,000 entries, four readers chosen", "readers.",
     [("keystroke_median", "keystroke at the end of the text, median", "ms"),
      ("keystroke_worst", "keystroke, worst", "ms")]),
    ("start-up", "startup.", [("kelvane", "examples/demo to a mapped window (median)", "ms"),
                              ("empty", "empty Qt Quick window (median)", "ms"), ("ratio", "ratio", "x")]),
]
# Figures the bridge is held to (changed by at most 20 %).
COMPARED_UNITS = ("ms", "MB")


def report(results):
    variants = [("without the accessibility bridge", results["plain"]),
                ("with the accessibility bridge (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, AT-SPI registry running)",
                 results["bridge"])]
    for title, result in variants:
        print(f"real_window {title}")
        for name, prefix, fields in ROWS:
            print(f"  {name}")
            for key, label, unit in fields:
                if prefix + key not in result:
                    continue
                value = result[prefix + key]
                if unit == "text":
                    print(f"    {'':44} {value}")
                    continue
                print(f"    {label:44} {figure(value, unit):>12}{verdict(prefix + key, value, result)}")
    plain, bridge = results["plain"], results["bridge"]
    print("real_window the bridge against none (goal: no figure changes by more than 20 %)")
    for name, prefix, fields in ROWS:
        for key, label, unit in fields:
            a, b = plain.get(prefix + key), bridge.get(prefix + key)
            if unit not in COMPARED_UNITS or a is None or b is None:
                continue
            if isinstance(a, str) or isinstance(b, str):
                print(f"  {name + ', ' + label:68} {figure(a, unit):>12} -> {figure(b, unit):>12}")
                continue
            change = (b - a) / a * 100 if a else 0.0
            if abs(change) <= 20:
                mark = "PASS"
            elif abs(b - a) < 20:  # a few milliseconds (or megabytes) of noise on a small figure
                mark = f"FAIL, but only {abs(b - a):.0f} {unit} apart"
            else:
                mark = "FAIL"
            print(f"  {name + ', ' + label:68} {figure(a, unit):>12} -> {figure(b, unit):>12}  {change:+5.0f} %  [{mark}]")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kelvane")
    parser.add_argument("--qml", default="/usr/lib/qt6/bin/qml")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=2, help="passes of each variant, alternating (default 2)")
    parser.add_argument("--only", help="some of longline,entries,largest,tenmb,readers,startup (all of them when not given)")
    parser.add_argument("--variant", help=argparse.SUPPRESS)
    parser.add_argument("--projects", help=argparse.SUPPRESS)
    parser.add_argument("--tabs", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.variant:
        run_variant(args)
        return
    for tool in ("Xvfb", "dbus-run-session"):
        if not shutil.which(tool):
            sys.exit(f"missing {tool} (scripts/bootstrap --bench installs it)")
    try:
        import Xlib  # noqa: F401
        import pyatspi  # noqa: F401
    except ImportError as error:
        sys.exit(f"missing {error.name} (scripts/bootstrap --bench installs python3-xlib and python3-pyatspi)")
    if not os.path.exists(args.qml):
        sys.exit(f"missing {args.qml} (scripts/bootstrap --bench installs qml-qt6)")
    fixtures = tempfile.mkdtemp(prefix="kelvane-real-window-files-")
    try:
        projects = write_fixtures(fixtures)
        # Where the tabs are: once, with the bridge, on small files of the same names.
        probe = os.path.join(fixtures, "probe")
        os.makedirs(probe)
        for name in (".env", ".env.local"):
            with open(os.path.join(probe, name), "w") as f:
                f.write("A=1\n")
        tabs = subprocess.run(["dbus-run-session", "--", sys.executable, "-B", "-c",
                               "import sys, json; sys.path.insert(0, sys.argv[1]); import real_window as r, tempfile, os; "
                               "w = tempfile.mkdtemp(); d = r.Desktop(w); "
                               "import pyatspi; pyatspi.Registry.getDesktop(0).childCount; "
                               "print(json.dumps(r.tab_positions(d, w, sys.argv[2], sys.argv[3]))); d.close()",
                               HERE, args.kelvane, probe], capture_output=True, text=True, timeout=90)
        if tabs.returncode != 0:
            sys.exit("could not find the file tabs:\n" + tabs.stderr)
        passes = {"plain": [], "bridge": []}
        for round in range(args.rounds):
            for variant in ("plain", "bridge") if round % 2 == 0 else ("bridge", "plain"):
                passes[variant].append(one_pass(args, variant, projects, tabs.stdout.strip().splitlines()[-1]))
        report({variant: medians(runs) for variant, runs in passes.items()})
    finally:
        shutil.rmtree(fixtures, ignore_errors=True)


def one_pass(args, variant, projects, tabs):
    """Every figure of one variant, from a pass in a D-Bus session of its own."""
    try:
        run = subprocess.run(["dbus-run-session", "--", sys.executable, "-B", os.path.abspath(__file__),
                              args.kelvane, "--qml", args.qml, "--runs", str(args.runs), "--variant", variant,
                              "--only", args.only or "", "--projects", json.dumps(projects), "--tabs", tabs],
                             capture_output=True, text=True, timeout=900)
    except subprocess.TimeoutExpired:
        sys.exit(f"the {variant} pass timed out after 900 s")
    lines = run.stdout.strip().splitlines()
    if run.returncode != 0 or not lines:
        sys.exit(f"the {variant} pass failed:\n{run.stdout}\n{run.stderr}")
    return json.loads(lines[-1])


def medians(runs):
    """Each figure's median over the passes; a text (a time-out, say) from the first pass that has it."""
    merged = {}
    for key in dict.fromkeys(k for run in runs for k in run):
        values = [run[key] for run in runs if key in run]
        numbers = [v for v in values if isinstance(v, (int, float)) and not isinstance(v, bool)]
        merged[key] = statistics.median(numbers) if len(numbers) == len(values) else values[0]
    return merged


if __name__ == "__main__":
    main()
