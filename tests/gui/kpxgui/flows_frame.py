"""Flows of the main window as a whole: start-up, splash, placement, saving, bars."""

import os
import stat
import subprocess
import time

from . import steps
from .flows import READING, close_without_saving, flow, start_sample, type_good_reading
from .flows import save_as_analysis, wait_open
from .session import FlowFailed, Kpx, XSession

SPLASH = "kpx::CSplashWnd"


def stacking(x):
    """The managed windows from bottom to top, as the window manager stacks them."""
    out = x.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", check=False)
    if "#" not in out:
        return []
    return [int(v.strip(), 16) for v in out.split("#", 1)[1].split(",") if v.strip()]


def above(x, upper, lower):
    order = stacking(x)
    if upper not in order or lower not in order:
        return None
    return order.index(upper) > order.index(lower)


@flow("the splash shows above the shown main window, then goes")
def splash_above_frame(ctx):
    app = ctx.start([ctx.copy_sample()])
    state = app.wait("the splash", lambda s: s if s.one("window", **{"class": SPLASH}) else None,
                     10.0)
    frame = state.one("window", **{"class": steps.MAIN_CLASS})
    splash = state.one("window", **{"class": SPLASH})
    if frame is None:
        raise FlowFailed("the splash shows with no main window behind it")
    ctx.shot(app, "splash")
    verdict = above(ctx.x, int(splash["xid"]), int(frame["xid"]))
    if verdict is False:
        raise FlowFailed("the main window covers the splash")
    app.wait("the splash to go", lambda s: not s.of("window", **{"class": SPLASH}), 10.0)
    close_without_saving(app)


@flow("a command-line refusal box has the main window behind it")
def refusal_with_frame(ctx):
    missing = os.path.join(ctx.workdir, "gone.RWB")
    empty = os.path.join(ctx.workdir, "empty.RWB")
    open(empty, "wb").close()
    for path in (missing, empty, ctx.workdir):
        app = ctx.start([path], tag=os.path.basename(path) or "folder")
        box = steps.wait_box(app, 15.0)
        state = app.state()
        frame = state.one("window", **{"class": steps.MAIN_CLASS})
        if frame is None:
            raise FlowFailed(f"the box {box['text']!r} for {path} shows with no main window")
        ctx.shot(app, f"refusal-{os.path.basename(path) or 'folder'}")
        steps.answer_box(app)
        steps.ensure_alive(app, f"after the box for {path}")
        app.main_window()
        close_without_saving(app)


@flow("a relative path: Save writes beside the source")
def relative_path(ctx):
    source = ctx.copy_sample()
    relative = os.path.relpath(source, ctx.workdir)
    app = ctx.start([relative])
    wait_open(app, source)
    app.wait("the splash to go", lambda s: not s.of("window", **{"class": SPLASH}), 10.0)
    type_good_reading(app, "4.5")
    save_as_analysis(ctx, app, source, "relative-save-dialog")
    close_without_saving(app)


@flow("saving a read-only file offers Save As")
def read_only_save(ctx):
    source = ctx.copy_sample()
    app = start_sample(ctx, path=source)
    type_good_reading(app, "4.5")
    analysis = save_as_analysis(ctx, app, source)
    close_without_saving(app)
    os.chmod(analysis, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    app = start_sample(ctx, path=analysis)
    type_good_reading(app, "5.5")
    app.key("ctrl+s")
    state = app.wait("Save As or a box", lambda s: s if (s.boxes() or [
        w for w in steps.top_windows(s) if not w["class"].startswith("QMenu")]) else None)
    if state.boxes():
        raise FlowFailed(f"saving the read-only file said {state.boxes()[0]['text']!r}")
    ctx.shot(app, "read-only-save-as")
    app.key("Escape")
    steps.wait_dialogs_closed(app)
    close_without_saving(app)


@flow("a save under a file-size limit: 保存文档失败。, the old file whole, the edits kept")
def save_past_size_limit(ctx):
    source = ctx.copy_sample()
    app = start_sample(ctx, path=source)
    type_good_reading(app, "4.5")
    analysis = save_as_analysis(ctx, app, source)
    close_without_saving(app)
    with open(analysis, "rb") as f:
        before = f.read()
    folder = os.path.dirname(analysis)
    files = sorted(os.listdir(folder))
    # Below the file's size, above what the program writes besides it.
    app = start_sample(ctx, path=analysis, file_size_limit=len(before) - 4096)
    type_good_reading(app, "5.5")
    app.key("ctrl+s")
    box = steps.wait_box(app)
    ctx.shot(app, "size-limit-save")
    if box["text"] != "保存文档失败。":
        raise FlowFailed(f"the save under the limit said {box['text']!r}")
    steps.answer_box(app)
    steps.ensure_alive(app, "after the failed save")
    with open(analysis, "rb") as f:
        if f.read() != before:
            raise FlowFailed("the failed save changed the file")
    if sorted(os.listdir(folder)) != files:
        raise FlowFailed(f"the failed save left {sorted(set(os.listdir(folder)) - set(files))}")
    shown = app.cell(steps.LOADING, *READING)["text"].strip()
    if shown != "5.5" and shown != "5.50":
        raise FlowFailed(f"after the failed save the edited reading shows {shown!r}")
    close_without_saving(app)


@flow("the default window fits a 1366x768 screen, status bar included")
def small_screen(ctx):
    x = XSession(1366, 768)
    try:
        sample = ctx.copy_sample()
        app = Kpx(x, ctx.program, [sample], ctx.workdir, 1.0, "kpx-small")
        ctx.apps.append(app)
        frame = wait_open(app, sample)
        time.sleep(1.0)
        frame = app.state().one("window", **{"class": steps.MAIN_CLASS})
        fx, fy, fw, fh = frame.rect()
        app.screenshot("small-screen")
        if fx < 0 or fy < 0 or fx + fw > 1366 or fy + fh > 768:
            raise FlowFailed(f"the window {frame['rect']} does not fit 1366x768")
        for status in app.state().of("status"):
            sx, sy, sw, sh = status.rect()
            if sy + sh > 768:
                raise FlowFailed(f"the status bar lies off the screen at y {sy}")
        close_without_saving(app)
        app.close()
    finally:
        x.close()


@flow("the curve readout in the status bar shows whole", scales=(1.0, 2.0))
def curve_readout(ctx, scale):
    app = start_sample(ctx, scale)
    curve = app.state().one("curve")
    x, y, w, h = curve.rect()
    # Over the plot, then along it until the readout says something.
    shown = None
    for i in range(1, 30):
        px, py = round((x + w * i // 32) * scale), round((y + h * i // 32) * scale)
        ctx.x.run("xdotool", "mousemove", str(px), str(py))
        time.sleep(0.1)
        texts = [s for s in app.state().of("status") if "kN" in s["text"] or "mm" in s["text"]]
        if texts:
            shown = texts[0]
            if shown["fits"] != "1":
                ctx.shot(app, f"readout-cut-x{scale:g}")
                raise FlowFailed(f"the readout {shown['text']!r} is cut in its pane")
    if shown is None:
        raise FlowFailed("moving over the plot showed no readout")
    ctx.shot(app, f"readout-x{scale:g}")
    close_without_saving(app)


@flow("toolbars: no menu of blank entries; the zoom list drops below its box")
def bars(ctx):
    app = start_sample(ctx)
    combo = app.state().one("combo")
    if combo is None:
        raise FlowFailed("no zoom box")
    cx, cy, cw, ch = combo.rect()
    app.click((cx + cw + 40, cy + ch // 2), button=3)
    time.sleep(0.6)
    items = app.state().of("item")
    if items and any(not i["text"].strip() for i in items):
        ctx.shot(app, "toolbar-menu")
        raise FlowFailed(f"the toolbar row's menu has blank entries: {[i['text'] for i in items]}")
    steps.close_popups(app)
    app.click((cx + cw // 2, cy + ch // 2))
    time.sleep(0.6)
    state = app.state()
    popup = next((w for w in state.of("window") if "Combo" in w["class"]), None)
    ctx.shot(app, "zoom-list")
    if popup is None:
        raise FlowFailed("the zoom box's list did not open")
    px, py, pw, ph = popup.rect()
    if py < cy + ch - 1:
        raise FlowFailed(f"the zoom list opens at y {py}, over its box at {cy}..{cy + ch}")
    app.key("Escape")
    close_without_saving(app)


@flow("without a usable display or printer: a message, no abort")
def no_display_no_printer(ctx):
    env = dict(os.environ, DISPLAY=":987", HOME=ctx.workdir)
    env.pop("QT_QPA_PLATFORM", None)
    r = subprocess.run([ctx.program, ctx.copy_sample()], env=env, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, text=True, timeout=30)
    if r.returncode in (134, -6) or "xvfb-run" not in r.stdout:
        raise FlowFailed(f"an unreachable display gave exit {r.returncode}: {r.stdout[-300:]!r}")
    env = dict(ctx.x.env, HOME=ctx.workdir, CUPS_SERVER="127.0.0.1:9")
    r = subprocess.run([ctx.program, "/p", ctx.copy_sample()], env=env, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, text=True, timeout=60)
    if "“?”" in r.stdout or r.returncode == 0 or "打印机" not in r.stdout:
        raise FlowFailed(f"printing without a printer said {r.stdout[-300:]!r} (exit {r.returncode})")


@flow("a save dialog shown /proc, whose files may block a read, answers and saves nothing there")
def dialog_on_proc(ctx):
    app = start_sample(ctx)
    steps.choose(app, "f", "输出到Excel文档(E)")
    # Into /proc, where the list meets /proc/kmsg, then a name there.
    app.key("ctrl+a")
    app.type("/proc/")
    app.key("Return")
    time.sleep(2.0)
    app.state()  # the program still answers
    ctx.shot(app, "save-dialog-proc")
    app.key("ctrl+a")
    app.type("kpx_stage.xls")
    app.key("Return")
    box = steps.wait_box(app)
    ctx.shot(app, "save-dialog-proc-box")
    steps.answer_box(app)
    steps.ensure_alive(app, "the save into /proc")
    if "失败" not in box["text"] and "覆盖" not in box["text"]:
        raise FlowFailed(f"the save into /proc said {box['text']!r}")
    close_without_saving(app)
