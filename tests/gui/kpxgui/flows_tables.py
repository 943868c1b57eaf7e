"""Flows of a long test: the raw-record table of 100,000 records, as a user reads it."""

import os
import subprocess
import time

from . import steps
from .flows import close_without_saving, flow, start_sample, wait_open
from .session import FlowFailed

RAW = "原始记录表"
RECORDS = 100000
START = 1367366400  # the first record's time; one record a minute after it
ZONE_OFFSET = 8 * 3600  # the stage runs the program in China time (TZ=CST-8)


def long_test_file(ctx):
    """Written by make_long_test of the same build as the program under test."""
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(ctx.program))))
    tool = os.path.join(build, "tests", "bench", "make_long_test")
    if not os.access(tool, os.X_OK):
        raise FlowFailed(f"no {tool}: build the benchmarks of this build")
    path = os.path.join(ctx.workdir, "long.RWB")
    subprocess.run([tool, path, str(RECORDS)], check=True, timeout=120)
    return path


def expect_record(app, row):
    """The row shows its own record: its clock time and its minute since the one before."""
    index = row - 1
    clock = time.strftime("%H:%M", time.gmtime(START + ZONE_OFFSET + 60 * index))
    got = (app.cell(RAW, row, 3)["text"], app.cell(RAW, row, 4)["text"])
    want = (clock, "0" if index == 0 else "1")
    if got != want:
        raise FlowFailed(f"row {row} of {RAW} shows {got}, not {want}")


def top_row(app, first_guess):
    """The first data row in sight: the table has no cell for the rows above it."""
    def shown(row):
        try:
            app.cell(RAW, row, 3)
            return True
        except FlowFailed:
            return False

    for row in range(max(1, first_guess - 6), first_guess + 7):
        if shown(row) and (row == 1 or not shown(row - 1)):
            return row
    return None


def wheel(app, point, notches, down=True):
    app.x.run("xdotool", "mousemove", str(point[0]), str(point[1]))
    time.sleep(0.05)
    app.x.run("xdotool", "click", "--repeat", str(notches), "--delay", "40",
              "5" if down else "4")
    time.sleep(0.3)


@flow("a long test: the raw-record table of 100k records scrolled by the wheel, a row picked")
def long_raw_table(ctx):
    path = long_test_file(ctx)
    app = ctx.start([path], 1.0)
    wait_open(app, path)
    app.wait("the splash to close",
             lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}), 10.0)
    steps.show_tab(app, RAW)
    steps.expect_no_box(app, 0.3)
    for row in (1, 2, 20):
        expect_record(app, row)
    ctx.shot(app, "long-raw-top")

    centre = app.state().one("table", title=RAW).centre()
    wheel(app, centre, 20)
    top = app.wait("the table scrolled by the wheel", lambda s: top_row(app, 61), 10.0)
    if top <= 1:
        raise FlowFailed("the wheel did not scroll the raw-record table")
    for row in (top, top + 5):
        expect_record(app, row)
    ctx.shot(app, "long-raw-wheel")

    # A click picks the record: its parameter snapshot reaches the forms, the row is raised.
    app.click(steps.cell_centre(app, RAW, top + 3, 2))
    steps.expect_no_box(app, 0.5)
    steps.ensure_alive(app, "the pick of a row")
    wheel(app, centre, 10, down=False)
    back = app.wait("the table scrolled back", lambda s: top_row(app, max(1, top - 30)), 10.0)
    expect_record(app, back)
    ctx.shot(app, "long-raw-picked")
    close_without_saving(app)


@flow("a long test in print preview: the memory back after")
def long_preview(ctx):
    app = start_sample(ctx, path=long_test_file(ctx))
    before = steps.resident_mb(app)
    steps.open_menu(app, "f")
    app.click(dict(steps.menu_items(app.state()))["打印预览(V)"].centre())
    app.wait("the preview", lambda s: s.one("window", title="打印预览")
             and not s.one("window", **{"class": "QProgressDialog"}), 60.0)
    during = steps.resident_mb(app)
    ctx.shot(app, "long-preview")
    app.key("Escape")
    steps.wait_dialogs_closed(app, 15.0)
    time.sleep(0.5)
    after = steps.resident_mb(app)
    if after > before + 0.25 * max(during - before, 0) + 50:
        raise FlowFailed(f"the preview kept its memory: {before:.0f} MB before, {during:.0f} MB "
                         f"with it, {after:.0f} MB after it closed")
    steps.ensure_alive(app, "after the preview")
    close_without_saving(app)
