"""Flows of damaged files: they open with their message and the window keeps answering."""

import os
import struct
import time

from . import steps
from .flows import close_without_saving, flow, start_sample, wait_open
from .session import FlowFailed

INCOMPLETE = "文件不完整"
READING_COUNT_AT = 1896
# The window must answer a query or a tab switch within this, a paint included.
ANSWER_SECONDS = 3.0
# A start, the file read and the window painted, before the box and after it.
OPEN_SECONDS = 4.0
RAW_BLOCKS = 200


def analysis_file_bytes():
    """A small kind-3 file: six readings, then raw blocks whose bytes read as readings of wild
    loads and settlements once the count claims more."""
    out = bytearray(b"MROVA".ljust(10, b"\0"))
    out += struct.pack("<d", 2013.0917) + struct.pack("<i", 3)
    out = out.ljust(256, b"\0")
    header = bytearray(1640)
    header[185] = header[201] = header[159] = 1  # channel 1 enabled, in use and averaged
    struct.pack_into("<i", header, 1056, 68)  # snapshot size
    out += header
    out += struct.pack("<i", 6)
    for i in range(6):
        reading = bytearray(152)
        struct.pack_into("<iiii", reading, 0, i // 2, 1, 400 * (i // 2), 5 * (i % 2))
        struct.pack_into("<d", reading, 16, 0.5 * i)
        struct.pack_into("<d", reading, 144, 0.5 * i)
        out += reading
    out += struct.pack("<ii", 0, RAW_BLOCKS - 1)
    for i in range(RAW_BLOCKS):
        # As an instrument writes them: a time of 2014, loads, pressures and readings.
        grade, load = i // 7, 400 * (i // 7)
        out += struct.pack("<qiiiiiii4x", 1400000000 + 60 * i, 0, 1, grade, i % 7, load,
                           load + 3, load - 2)
        out += struct.pack("<dd", 2.5 + i, 2.4 + i)
        out += struct.pack("<16d", *[0.25 * i + 0.01 * c for c in range(16)])
        out += bytes(68)
    return bytes(out)


def damaged_file(ctx):
    """Our own small kind-3 file (the seeds' readings carry no times, so their curves draw no
    scale), with the reading count set to a million."""
    data = bytearray(analysis_file_bytes())
    struct.pack_into("<i", data, READING_COUNT_AT, 1000000)
    folder = os.path.join(ctx.workdir, "damaged")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "damaged3.KPX")
    with open(path, "wb") as f:
        f.write(data)
    return path


def answers_promptly(app, what, ask):
    started = time.monotonic()
    got = ask()
    seconds = time.monotonic() - started
    if seconds > ANSWER_SECONDS:
        raise FlowFailed(f"{what} took {seconds:.1f} s")
    return got


@flow("a damaged analysis file opens with its message and the window answers")
def damaged_file_opens(ctx):
    path = damaged_file(ctx)
    app = ctx.start([path], tag="damaged")
    # The window behind the box is painted before it comes, the curve after it goes: each in
    # moments (far points once took seconds a line).
    started = time.monotonic()
    box = steps.wait_box(app, 20.0)
    if time.monotonic() - started > OPEN_SECONDS:
        raise FlowFailed(f"the box came after {time.monotonic() - started:.1f} s")
    if INCOMPLETE not in box["text"]:
        raise FlowFailed(f"the box for the damaged file says {box['text']!r}")
    ctx.shot(app, "incomplete-box")
    steps.answer_box(app)
    started = time.monotonic()
    wait_open(app, path)
    if time.monotonic() - started > OPEN_SECONDS:
        raise FlowFailed(f"the window answered {time.monotonic() - started:.1f} s after the box")
    app.wait("the splash to close",
             lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}), 10.0)
    # Every curve is painted as its tab comes up, and every table; each answers at once.
    for tab in app.state().of("tab"):
        answers_promptly(app, f"the tab {tab['title']}",
                         lambda: steps.show_tab(app, tab["title"], tab["pane"]))
        answers_promptly(app, f"a state query on the tab {tab['title']}", app.state)
        ctx.shot(app, f"damaged-{tab['title']}")
    steps.ensure_alive(app, "after every tab of the damaged file")
    close_without_saving(app)


DAMAGED = "文件已损坏, 无法打开 ！"
READINGS_AT = 1900


def nan_file(ctx):
    """The small kind-3 file whole, with one reading on its channel in use set to NaN."""
    data = bytearray(analysis_file_bytes())
    struct.pack_into("<d", data, READINGS_AT + 152 * 3 + 16, float("nan"))
    folder = os.path.join(ctx.workdir, "nan")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "nan3.KPX")
    with open(path, "wb") as f:
        f.write(data)
    return path


def expect_damage_box(app, what):
    box = steps.wait_box(app, 20.0)
    if DAMAGED not in box["text"]:
        raise FlowFailed(f"{what}: the box says {box['text']!r}")
    return box


@flow("a file holding NaN: the open dialog's preview names the damage, File > Open refuses it "
      "and the open test stays; from the command line it is refused too")
def nan_file_refused(ctx):
    path = nan_file(ctx)
    sample = ctx.copy_sample()
    app = start_sample(ctx, path=sample)
    dialog = steps.choose(app, "f", "打开(O)...")
    # The folder holds the one file, which the list selects and the preview reads.
    app.click(steps.open_dialog_folder(app, dialog, os.path.dirname(path)))
    app.wait("the file chosen", lambda s: any(
        e["text"] == os.path.basename(path) for e in s.of("edit", window=dialog["title"])))
    time.sleep(0.5)
    ctx.shot(app, "nan-preview")
    app.key("Return")
    expect_damage_box(app, "File > Open")
    ctx.shot(app, "nan-refused")
    steps.answer_box(app)
    steps.wait_dialogs_closed(app)
    wait_open(app, sample)
    steps.ensure_alive(app, "after the refused file")
    ctx.shot(app, "nan-sample-kept")
    close_without_saving(app)

    other = ctx.start([path], tag="nan-command-line")
    expect_damage_box(other, "the command line")
    ctx.shot(other, "nan-command-line")
    steps.answer_box(other)
    steps.ensure_alive(other, "after the refused file on the command line")
    close_without_saving(other)
