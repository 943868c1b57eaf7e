"""Flows of damaged files: they open with their message and the window keeps answering."""

import os
import struct
import time

from . import steps
from .flows import close_without_saving, flow, wait_open
from .session import FlowFailed

INCOMPLETE = "文件不完整"
READING_COUNT_AT = 1896
# The window must answer a query or a tab switch within this, a paint included.
ANSWER_SECONDS = 3.0


def analysis_file_bytes():
    """A small kind-3 file: six readings, then 40 raw blocks whose bytes read as readings with
    loads near 1.6e9 and settlements near 1e147 once the count claims more."""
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
    out += struct.pack("<ii", 0, 39)
    out += b"\x5e" * (40 * (184 + 68))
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
    box = steps.wait_box(app, 20.0)
    if INCOMPLETE not in box["text"]:
        raise FlowFailed(f"the box for the damaged file says {box['text']!r}")
    ctx.shot(app, "incomplete-box")
    steps.answer_box(app)
    wait_open(app, path)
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
