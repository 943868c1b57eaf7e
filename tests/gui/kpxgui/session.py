"""A real X session (Xvfb and openbox) and the program in it, driven by real input events.

Input goes through xdotool into the X server, so focus, activation, modal boxes and their
nested event loops behave as on a desktop. What is on the screen is read back from the
program's window probe (KPX_GUI_PROBE) and from screenshots kept for a person to look at.
"""

import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import time


class FlowFailed(Exception):
    pass


def _free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise RuntimeError("no free X display number")


class XSession:
    """Xvfb with a window manager; the size is the screen's in physical pixels."""

    def __init__(self, width=1600, height=1000):
        self.display = f":{_free_display()}"
        self.procs = []
        self._xvfb = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-dpi", "96"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        deadline = time.monotonic() + 15
        while subprocess.run(["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline or self._xvfb.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.1)
        self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def close(self):
        for p in (self._wm, self._xvfb):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()

    def run(self, *args, check=True):
        r = subprocess.run(list(args), env=self.env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, timeout=20)
        if check and r.returncode != 0:
            raise FlowFailed(f"{args[0]} failed: {r.stderr.strip()}")
        return r.stdout

    def screenshot(self, path):
        self.run("import", "-window", "root", path, check=False)


def _unquote(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append("\n" if n == "n" else n)
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


_FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')


class Line(dict):
    """One line of the probe's answer: its kind and its fields."""

    def __init__(self, kind, fields):
        super().__init__(fields)
        self.kind = kind

    def rect(self):
        x, y, w, h = (int(v) for v in self["rect"].split(","))
        return x, y, w, h

    def centre(self):
        x, y, w, h = self.rect()
        return x + w // 2, y + h // 2


def parse_state(text):
    lines = []
    for raw in text.splitlines():
        kind, _, rest = raw.partition(" ")
        fields = {}
        for key, value in _FIELD.findall(rest):
            fields[key] = _unquote(value[1:-1]) if value.startswith('"') else value
        if kind == "menubar":
            fields["items"] = _unquote(rest.strip()[1:-1])
        lines.append(Line(kind, fields))
    return lines


class State(list):
    def of(self, kind, **match):
        return [l for l in self if l.kind == kind and all(l.get(k) == v for k, v in match.items())]

    def one(self, kind, **match):
        found = self.of(kind, **match)
        return found[0] if found else None

    def boxes(self):
        return self.of("box")

    def menubar(self):
        line = self.one("menubar")
        return line["items"].split("|") if line else []


class Kpx:
    """The program under test, started in its own home, with the probe on."""

    def __init__(self, x, program, args, workdir, scale=1.0, name="kpx", extra_env=None,
                 file_size_limit=None):
        self.x = x
        self.workdir = workdir
        self.home = tempfile.mkdtemp(prefix="home-", dir=workdir)
        self.probe_dir = tempfile.mkdtemp(prefix="probe-", dir=workdir)
        env = dict(x.env, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                   XDG_CACHE_HOME=os.environ.get("KPX_GUI_CACHE", os.path.join(self.home, ".cache")),
                   XDG_RUNTIME_DIR=self.home, TZ="CST-8", KPX_GUI_PROBE=self.probe_dir,
                   QT_SCALE_FACTOR=str(scale), QT_ACCESSIBILITY="0", LANG="C.UTF-8")
        env.update(extra_env or {})
        self.log_path = os.path.join(workdir, f"{name}.log")
        self.log = open(self.log_path, "wb")
        def limit():  # as `ulimit -f` would: a write past it raises SIGXFSZ
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, resource.RLIM_INFINITY))

        self.proc = subprocess.Popen([program] + list(args), env=env, cwd=workdir,
                                     stdout=self.log, stderr=subprocess.STDOUT,
                                     preexec_fn=limit if file_size_limit else None)
        self.name = name
        # The probe speaks in Qt's logical pixels; X in physical ones.
        self.scale = scale

    # --- what is on the screen ---
    def alive(self):
        return self.proc.poll() is None

    def ask(self, question="state", timeout=10.0):
        req = os.path.join(self.probe_dir, "request")
        reply = os.path.join(self.probe_dir, "reply")
        if os.path.exists(reply):
            os.remove(reply)
        with open(req + ".tmp", "w", encoding="utf-8") as f:
            f.write(question)
        os.rename(req + ".tmp", req)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.alive():
                raise FlowFailed(f"the program ended (exit {self.proc.returncode}); log: {self.tail()}")
            if os.path.exists(reply):
                with open(reply, encoding="utf-8") as f:
                    return f.read()
            time.sleep(0.03)
        raise FlowFailed(f"no answer from the program's probe to {question!r} (hung?)")

    def state(self):
        return State(parse_state(self.ask("state")))

    def wait(self, what, predicate, timeout=15.0):
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            last = self.state()
            got = predicate(last)
            if got:
                return got
            time.sleep(0.1)
        raise FlowFailed(f"waited {timeout:.0f} s for {what}; the screen has: "
                         + "; ".join(f"{l.kind} {dict(l)}" for l in (last or [])
                                     if l.kind in ("window", "box", "focus", "menu", "item")))

    def main_window(self, timeout=20.0):
        return self.wait("the main window", lambda s: s.one("window", **{"class": "kpx::CMainFrame"})
                         if s.one("menubar") else None, timeout)

    def cell(self, table, row, col):
        answer = parse_state(self.ask(f"cell {table} {row} {col}"))
        if not answer or answer[0].kind != "cell":
            raise FlowFailed(f"no cell {row},{col} in {table}: {answer and dict(answer[0])}")
        return answer[0]

    def tail(self, n=800):
        try:
            with open(self.log_path, "rb") as f:
                return f.read()[-n:].decode("utf-8", "replace")
        except OSError:
            return ""

    # --- real input ---
    def key(self, *keys):
        for k in keys:
            self.x.run("xdotool", "key", "--clearmodifiers", k)
            time.sleep(0.08)

    def type(self, text):
        self.x.run("xdotool", "type", "--delay", "40", text)
        time.sleep(0.1)

    def click(self, point, button=1, double=False):
        x, y = (round(v * self.scale) for v in point)
        self.x.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.05)
        args = ["xdotool", "click"] + (["--repeat", "2", "--delay", "80"] if double else [])
        self.x.run(*args, str(button))
        time.sleep(0.15)

    def screenshot(self, name):
        path = os.path.join(self.workdir, f"{name}.png")
        self.x.screenshot(path)
        return path

    def close(self, timeout=5.0):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        shutil.rmtree(self.probe_dir, ignore_errors=True)
