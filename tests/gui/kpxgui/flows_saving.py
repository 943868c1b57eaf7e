"""Flows of saving: a refused form value, a file changed by another program, stale temporaries."""

import ctypes
import os
import select
import signal
import struct
import subprocess
import time

from . import steps
from .flows import (READING, close_without_saving, edit_cell, flow, loading_table, save_as_analysis,
                    start_sample, type_good_reading, wait_open)
from .flows_tables import long_test_file
from .session import FlowFailed

STANDARD = "试验标准"
SAVE_ITEM = "保存(S)"
# A reading cell of another grade than READING's: two windows edit different readings.
OTHER_READING = (READING[0], READING[1] + 1)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def analysis_file(ctx):
    """The sample saved once as an analysis file, which then saves on its own path."""
    source = ctx.copy_sample()
    app = start_sample(ctx, path=source)
    type_good_reading(app, "4.5")
    target = save_as_analysis(ctx, app, source)
    close_without_saving(app)
    return target


def save_enabled(app):
    steps.open_menu(app, "f")
    items = dict(steps.menu_items(app.state()))
    steps.close_popups(app)
    if SAVE_ITEM not in items:
        raise FlowFailed(f"no {SAVE_ITEM} in the file menu: {list(items)}")
    return items[SAVE_ITEM]["enabled"] == "1"


def standard_fields(app):
    """The check-interval and start-of-judging boxes of the standard form: the value boxes
    stand in a grid of two columns, the interval alone in its row (beside the judging radios)
    and the start of judging first in the last row."""
    main = app.main_window()
    edits = [e for e in app.state().of("edit", window=main["title"])
             if 60 <= e.rect()[2] <= 90 and e["enabled"] == "1"]
    rows = {}
    for e in edits:
        rows.setdefault(e.rect()[1] // 8, []).append(e)
    ordered = [sorted(r, key=lambda e: e.rect()[0]) for _, r in sorted(rows.items())]
    if len(ordered) < 6 or len(ordered[1]) != 1:
        raise FlowFailed(f"the standard form's value boxes: {[[e['text'] for e in r] for r in ordered]}")
    return {"interval": ordered[1][0], "start": ordered[-1][0]}


def activate(app):
    """Brings that program's main window to the front, as a click on its frame would."""
    main = app.main_window()
    app.x.run("xdotool", "windowactivate", "--sync", main["xid"], check=False)
    app.wait("its window active", lambda s: s.one("window", active="1",
                                                    **{"class": steps.MAIN_CLASS}), 8.0)
    time.sleep(0.3)


def wait_written(path, before, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path) and read_bytes(path) != before:
            return read_bytes(path)
        time.sleep(0.2)
    raise FlowFailed(f"{what}: {os.path.basename(path)} was not written")


@flow("a refused form value stops the save: nothing written, the form in front, still modified")
def refused_form_value_save(ctx):
    analysis = analysis_file(ctx)
    app = start_sample(ctx, path=analysis)
    for field, typed, mended in (("interval", "0.05", "45"), ("start", "7.5", "20")):
        type_good_reading(app, "5.5")
        before = read_bytes(analysis)
        steps.show_tab(app, STANDARD)
        edit = standard_fields(app)[field]
        steps.retype(app, edit, typed)
        app.key("Tab")
        steps.expect_no_box(app, 0.5)
        # The user goes elsewhere before saving: the refusal brings the form back.
        steps.show_tab(app, "工程参数")
        loading_table(app)
        app.key("ctrl+s")
        box = steps.wait_box(app)
        ctx.shot(app, f"refused-{field}")
        if box["text"] != "请输入一个整数。":
            raise FlowFailed(f"the save of {typed} said {box['text']!r}")
        steps.answer_box(app)
        steps.expect_no_box(app, 0.8)
        if steps.top_windows(app.state()):
            raise FlowFailed("a dialog stands open after the refusal")
        if read_bytes(analysis) != before:
            raise FlowFailed(f"the refused {typed} was saved (the file changed)")
        if not app.state().one("tab", title=STANDARD, active="1"):
            raise FlowFailed(f"after the refusal of {typed} the standard form is not in front")
        focus = app.state().one("focus")
        shown = standard_fields(app)[field]
        if focus is None or focus.rect() != shown.rect():
            raise FlowFailed(f"after the refusal the focus is on {focus}, not the {field} box")
        if shown["text"] != typed:
            raise FlowFailed(f"the {field} box shows {shown['text']!r} after the refusal")
        if not save_enabled(app):
            raise FlowFailed("保存 is greyed after the refused save: the edits look saved")
        # Mended, the same Ctrl+S saves.
        steps.retype(app, shown, mended)
        app.key("Tab")
        app.key("ctrl+s")
        wait_written(analysis, before, f"the save after {mended}")
        steps.expect_no_box(app, 0.5)
        if save_enabled(app):
            raise FlowFailed("保存 stays enabled after a save")
    close_without_saving(app)
    again = start_sample(ctx, path=analysis)
    steps.show_tab(again, STANDARD)
    fields = standard_fields(again)
    got = (fields["interval"]["text"], fields["start"]["text"])
    if got != ("45", "20"):
        raise FlowFailed(f"reopened, the mended values read {got}")
    close_without_saving(again)


@flow("two windows on one file: the later save names the file changed by the other, No keeps it")
def two_windows_one_file(ctx):
    analysis = analysis_file(ctx)
    name = os.path.basename(analysis)
    first = start_sample(ctx, path=analysis)
    second = start_sample(ctx, path=analysis)
    activate(first)
    type_good_reading(first, "7.77")
    before = read_bytes(analysis)
    first.key("ctrl+s")
    theirs = wait_written(analysis, before, "the first window's save")
    steps.expect_no_box(first, 0.3)

    activate(second)
    loading_table(second)
    edit_cell(second, OTHER_READING, "8.88", "Return")
    steps.expect_no_box(second, 0.3)
    second.key("ctrl+s")
    box = steps.wait_box(second)
    ctx.shot(second, "changed-on-disk")
    if "已被其他程序修改。是否覆盖？" not in box["text"] or name not in box["text"]:
        raise FlowFailed(f"the second save said {box['text']!r}")
    steps.answer_box(second, "否")
    time.sleep(0.5)
    if read_bytes(analysis) != theirs:
        raise FlowFailed("No in the question still replaced the other window's save")
    if not save_enabled(second):
        raise FlowFailed("after No the second window's edit looks saved (保存 greyed)")

    second.key("ctrl+s")
    box = steps.wait_box(second)
    if "已被其他程序修改" not in box["text"]:
        raise FlowFailed(f"the second save, asked again, said {box['text']!r}")
    steps.answer_box(second, "是")
    ours = wait_written(analysis, theirs, "the save after Yes")
    steps.expect_no_box(second, 0.3)
    # Its own file now: the next save of the same window asks nothing.
    edit_cell(second, (OTHER_READING[0] + 1, OTHER_READING[1]), "8.5", "Return")
    steps.expect_no_box(second, 0.3)
    second.key("ctrl+s")
    wait_written(analysis, ours, "the window's next save")
    steps.expect_no_box(second, 0.5)
    close_without_saving(second)
    close_without_saving(first)


def gone_pid():
    """The id of a process that has ended and been reaped."""
    child = os.fork()
    if child == 0:
        os._exit(0)
    os.waitpid(child, 0)
    return child


def stale_temporary(path, size=64 * 1024):
    """What a killed save leaves beside its file: our pattern with the id of a gone process."""
    temp = f"{path}.kpx-{gone_pid()}.aB3dE9"
    with open(temp, "wb") as f:
        f.write(b"\0" * size)
    return temp


def temporaries(path):
    folder, base = os.path.split(path)
    return sorted(n for n in os.listdir(folder) if n.startswith(base + ".kpx-"))


@flow("a killed save's temporary goes at the next open and the next save of that file")
def stale_temporaries_swept(ctx):
    analysis = analysis_file(ctx)
    left = stale_temporary(analysis)
    app = start_sample(ctx, path=analysis)
    if os.path.exists(left):
        raise FlowFailed(f"opening {os.path.basename(analysis)} left {os.path.basename(left)}")
    left = stale_temporary(analysis)
    type_good_reading(app, "6.5")
    before = read_bytes(analysis)
    app.key("ctrl+s")
    wait_written(analysis, before, "the save")
    if temporaries(analysis):
        raise FlowFailed(f"after the save beside the file: {temporaries(analysis)}")
    close_without_saving(app)


IN_CREATE = 0x100


def watch_creations(folder):
    """An inotify descriptor on folder's new names (the standard library has no binding)."""
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(os.O_CLOEXEC)
    if fd < 0 or libc.inotify_add_watch(fd, folder.encode(), IN_CREATE) < 0:
        raise FlowFailed(f"inotify on {folder}: errno {ctypes.get_errno()}")
    return fd


def created_names(fd, timeout=0.5):
    if not select.select([fd], [], [], timeout)[0]:
        return []
    data = os.read(fd, 65536)
    names, at = [], 0
    while at + 16 <= len(data):
        _, _, _, length = struct.unpack_from("iIII", data, at)
        names.append(data[at + 16:at + 16 + length].rstrip(b"\0").decode())
        at += 16 + length
    return names


@flow("kill -9 during the save of a 100,000-record test: its temporary goes at the next open")
def killed_long_save(ctx):
    source = long_test_file(ctx)
    app = ctx.start([source], tag="long")
    wait_open(app, source)
    app.wait("the splash to close", lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}),
             10.0)
    type_good_reading(app, "4.5")
    target = save_as_analysis(ctx, app, source)
    close_without_saving(app)
    base = os.path.basename(target)
    left = None
    for attempt in range(4):
        app = ctx.start([target], tag=f"long-{attempt}")
        wait_open(app, target)
        app.wait("the splash to close",
                 lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}), 10.0)
        type_good_reading(app, f"{5 + attempt}.5")
        fd = watch_creations(os.path.dirname(target))
        try:
            app.key("ctrl+s")
            deadline = time.monotonic() + 20
            while left is None and time.monotonic() < deadline and app.alive():
                if any(n.startswith(base + ".kpx-") for n in created_names(fd)):
                    os.kill(app.proc.pid, signal.SIGKILL)
                    app.proc.wait(10)
                    left = (temporaries(target) or [None])[0]
                    break
        finally:
            os.close(fd)
        if left:
            break
        close_without_saving(app)  # the save won the race; edit and try again
    if not left:
        raise FlowFailed("no kill landed inside a save in four tries")
    size = os.path.getsize(os.path.join(os.path.dirname(target), left))
    ctx.shot(app, "killed-save")
    again = ctx.start([target], tag="after-kill")
    wait_open(again, target)
    if temporaries(target):
        raise FlowFailed(f"opening after the kill left {temporaries(target)} ({size} bytes)")
    close_without_saving(again)


class ClosedFolder:
    """A folder where no file may be made, renamed or removed, while its files may still be
    written: what a user meets in a shared folder whose owner allows only that. Root ignores
    the permission bits, so the immutable attribute stands in for them."""

    def __init__(self, folder):
        self.folder = folder

    def __enter__(self):
        done = subprocess.run(["chattr", "+i", self.folder], capture_output=True, text=True)
        if done.returncode != 0:
            raise FlowFailed(f"chattr +i {self.folder}: {done.stderr.strip()}")
        return self

    def __exit__(self, *exc):
        subprocess.run(["chattr", "-i", self.folder], check=False)


def saved_copies():
    folder = os.path.join(os.environ["KPX_GUI_CACHE"], "kpx", "saving")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


@flow("a save into a closed folder: under a file-size limit 保存文档失败。 and the old file whole; "
      "without one the file is written in place")
def closed_folder_save(ctx):
    analysis = analysis_file(ctx)
    folder = os.path.dirname(analysis)
    before = read_bytes(analysis)
    names = sorted(os.listdir(folder))
    with ClosedFolder(folder):
        # Below the file's size: the write in place would fail midway.
        app = start_sample(ctx, path=analysis, file_size_limit=len(before) - 4096)
        type_good_reading(app, "5.5")
        app.key("ctrl+s")
        box = steps.wait_box(app)
        ctx.shot(app, "closed-folder-size-limit")
        if box["text"] != "保存文档失败。":
            raise FlowFailed(f"the save under the limit said {box['text']!r}")
        steps.answer_box(app)
        steps.ensure_alive(app, "after the failed save")
        if read_bytes(analysis) != before:
            raise FlowFailed("the failed save into the closed folder changed the file")
        if saved_copies():
            raise FlowFailed(f"the failed save left copies {saved_copies()}")
        close_without_saving(app)

        app = start_sample(ctx, path=analysis)
        type_good_reading(app, "6.5")
        app.key("ctrl+s")
        wait_written(analysis, before, "the save in place")
        steps.ensure_alive(app, "after the save in place")
        if app.state().boxes():
            raise FlowFailed(f"the save in place said {app.state().boxes()[0]['text']!r}")
        close_without_saving(app)
        if sorted(os.listdir(folder)) != names:
            raise FlowFailed(f"the closed folder holds {sorted(os.listdir(folder))}")
        again = start_sample(ctx, path=analysis)
        loading_table(again)
        shown = again.cell(steps.LOADING, *READING)["text"].strip()
        if shown not in ("6.5", "6.50"):
            raise FlowFailed(f"reopened after the save in place the reading shows {shown!r}")
        close_without_saving(again)


IN_MODIFY = 0x2


@flow("kill -9 while a 100,000-record test is written in place: the next start puts the old "
      "file back whole")
def killed_save_in_place(ctx):
    # A folder of its own: the one the flow's programs get their homes in stays open.
    own = os.path.join(ctx.workdir, "closed")
    os.makedirs(own, exist_ok=True)
    source = os.path.join(own, "long.RWB")
    os.rename(long_test_file(ctx), source)
    app = ctx.start([source], tag="long-in-place")
    wait_open(app, source)
    app.wait("the splash to close", lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}),
             10.0)
    type_good_reading(app, "4.5")
    target = save_as_analysis(ctx, app, source)
    close_without_saving(app)
    folder = os.path.dirname(target)
    before = read_bytes(target)
    killed = False
    with ClosedFolder(folder):
        for attempt in range(4):
            app = ctx.start([target], tag=f"in-place-{attempt}")
            wait_open(app, target)
            app.wait("the splash to close",
                     lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}), 10.0)
            type_good_reading(app, f"{5 + attempt}.5")
            libc = ctypes.CDLL(None, use_errno=True)
            fd = libc.inotify_init1(os.O_CLOEXEC)
            if fd < 0 or libc.inotify_add_watch(fd, target.encode(), IN_MODIFY) < 0:
                raise FlowFailed(f"inotify on {target}: errno {ctypes.get_errno()}")
            try:
                app.key("ctrl+s")
                if select.select([fd], [], [], 20)[0] and app.alive():
                    os.kill(app.proc.pid, signal.SIGKILL)
                    app.proc.wait(10)
                    killed = bool(saved_copies())
            finally:
                os.close(fd)
            if killed:
                break
            if app.alive():
                close_without_saving(app)  # the save won the race; edit and try again
            before = read_bytes(target)
        if not killed:
            raise FlowFailed("no kill landed inside a save in place in four tries")
        again = ctx.start([target], tag="in-place-after-kill")
        wait_open(again, target)
        if read_bytes(target) != before:
            raise FlowFailed("after the kill and a new start the file is not the old one")
        if saved_copies():
            raise FlowFailed(f"after the new start the copies {saved_copies()} remain")
        close_without_saving(again)
