"""Flows of the displacement channels: a switch shows what a reopen shows."""

import os
import re
import subprocess
import time

from . import steps
from .flows import (close_without_saving, flow, loading_table, save_as_analysis, start_sample,
                    wait_open)
from .session import FlowFailed
from .steps import LOADING

CHANNELS = "位移参数"
# The loading table's average of 2800 kN after 120 minutes (10.16 in the sample, its four
# gauges averaged; S3 reads lowest of them).
AVERAGE = (8, 8)


def focus_rect(app, what):
    return app.wait(what, lambda s: s.one("focus", **{"class": "QRadioButton"})).rect()


def switch_to_anchor_pile(app, gauge_number):
    """The use radios have no text of their own in the probe: they are reached from the
    channel's gauge number with the keyboard, Tab to the group, then its 锚桩 button (the
    left one) clicked by the arrow key, or by the space bar when the focus is already on it."""
    gauge = app.wait(f"the gauge number {gauge_number}",
                     lambda s: s.one("edit", text=gauge_number))
    app.click(gauge.centre())
    app.key("Tab")
    first = focus_rect(app, "a use radio in focus after the gauge number")
    if abs(first[1] - gauge.rect()[1]) > gauge.rect()[3]:
        raise FlowFailed(f"Tab from {gauge_number} went to another row: {first}")
    app.key("Left")
    moved = focus_rect(app, "a use radio in focus")
    if moved[0] >= first[0]:
        app.key("space")


@flow("a channel switched to the anchor pile shows what the saved file shows reopened")
def channel_switch_reopen(ctx):
    source = ctx.copy_sample()
    app = start_sample(ctx, path=source)
    loading_table(app)
    before = app.cell(LOADING, *AVERAGE)["text"].strip()
    steps.show_tab(app, CHANNELS)
    switch_to_anchor_pile(app, "WY-103")
    ctx.shot(app, "channels-S3-anchor")
    loading_table(app)
    switched = app.cell(LOADING, *AVERAGE)["text"].strip()
    if switched == before:
        raise FlowFailed(f"S3 on the anchor pile: the loading table still shows {before}")
    target = save_as_analysis(ctx, app, source)
    close_without_saving(app)
    again = start_sample(ctx, path=target)
    loading_table(again)
    reopened = again.cell(LOADING, *AVERAGE)["text"].strip()
    if reopened != switched:
        raise FlowFailed(f"after the switch the loading table showed {switched}, "
                         f"the saved file reopened shows {reopened}")
    close_without_saving(again)


RAW = "原始记录表"
CHANGES = "修改记录表"
# A test of 120 records in twenty grades of six with five gauges G-100 .. G-104: channels 1 to
# 4 on the test pile, 5 on an anchor pile, each reading apart from the others; record 100 is
# modified, so the modification table holds one group of three.
RECORDS = 120
GAUGES = 5
# Both record tables: the five channel columns and the average.
CHANNEL_COLUMNS = range(5, 5 + GAUGES + 1)


def record_test_file(ctx):
    """Written by make_long_test of the same build as the program under test."""
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(ctx.program))))
    tool = os.path.join(build, "tests", "bench", "make_long_test")
    if not os.access(tool, os.X_OK):
        raise FlowFailed(f"no {tool}: build the benchmarks of this build")
    folder = os.path.join(ctx.workdir, f"files-{len(ctx.apps)}")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "records.RWB")
    subprocess.run([tool, path, str(RECORDS), str(GAUGES)], check=True, timeout=60)
    return path


def extended_display_on(app):
    """工具 > 选项, the general page's 扩充数据显示选项 ticked, OK: the modification table's
    tab shows. A read turns the option off."""
    steps.choose(app, "t", "选项(O)")
    check = app.wait("the check box 扩充数据显示选项",
                     lambda s: steps.find_button(s, "选项", "扩充数据显示选项"))
    app.click(check.centre())
    app.click(steps.find_button(app.state(), "选项", "确定").centre())
    steps.wait_dialogs_closed(app)
    app.wait(f"the tab {CHANGES}", lambda s: s.one("tab", title=CHANGES))


def cells(app, table, rows, columns):
    """The texts of the cells in view, row by row; a row out of view ends the list."""
    shown = []
    for row in rows:
        try:
            shown.append([app.cell(table, row, col)["text"].strip() for col in columns])
        except FlowFailed:
            break
    return shown


def record_tables(app):
    """The channel headers, channel readings and averages of both record tables."""
    steps.show_tab(app, RAW)
    time.sleep(0.3)  # the table fills the rows in view as it paints
    raw = cells(app, RAW, range(0, 40), CHANNEL_COLUMNS)
    steps.show_tab(app, CHANGES)
    time.sleep(0.3)
    changes = cells(app, CHANGES, range(0, 4), CHANNEL_COLUMNS)
    if len(raw) < 10 or len(changes) != 4:
        raise FlowFailed(f"{RAW} shows {len(raw)} rows, {CHANGES} {len(changes)}")
    return raw, changes


def printed_channels(ctx, app, pdf):
    """File > Print to a PDF; the channel numbers of the raw-record page's two channel lines."""
    steps.open_menu(app, "f")
    app.click(dict(steps.menu_items(app.state()))["打印(P)..."].centre())
    ctx.print_dialog_to_pdf(app, pdf)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not (os.path.exists(pdf) and os.path.getsize(pdf) > 0):
        time.sleep(0.3)
    time.sleep(1.0)
    steps.ensure_alive(app, "printing to a file")
    text = ctx.pdf_text(pdf)
    test = re.search(r"位移测试通道：(.*?)(?:锚桩位移监测通道|\n|$)", text)
    anchor = re.search(r"锚桩位移监测通道：(.*?)(?:\n|$)", text)
    if not test or not anchor:
        raise FlowFailed("the printed raw-record page has no channel lines")
    return re.findall(r"s(\d+)", test.group(1)), re.findall(r"s(\d+)", anchor.group(1))


@flow("S2 switched to the anchor pile: the record tables and the printed page show what the "
      "saved file shows reopened")
def record_tables_switch_reopen(ctx):
    source = record_test_file(ctx)
    app = ctx.start([source], 1.0)
    wait_open(app, source)
    app.wait("the splash to close",
             lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}), 10.0)
    extended_display_on(app)
    before = record_tables(app)
    steps.show_tab(app, CHANNELS)
    switch_to_anchor_pile(app, "G-101")
    ctx.shot(app, "record-channels-S2-anchor")
    switched = record_tables(app)
    ctx.shot(app, "record-changes-switched")
    if switched[1] == before[1]:
        raise FlowFailed(f"S2 on the anchor pile: {CHANGES} still shows {before[1]}")
    printed = printed_channels(ctx, app, os.path.join(ctx.workdir, "switched.pdf"))
    if printed != (["1", "3", "4"], ["2", "5"]):
        raise FlowFailed(f"S2 on the anchor pile: the printed page names the test-pile channels "
                         f"{printed[0]} and the anchor-pile channels {printed[1]}")
    target = save_as_analysis(ctx, app, source)
    close_without_saving(app)
    again = start_sample(ctx, path=target)
    extended_display_on(again)
    reopened = record_tables(again)
    ctx.shot(again, "record-changes-reopened")
    for name, now, then in ((RAW, switched[0], reopened[0]), (CHANGES, switched[1], reopened[1])):
        # The reopened window may show more or fewer rows of the raw records.
        rows = min(len(now), len(then))
        if now[:rows] != then[:rows]:
            at = next(i for i in range(rows) if now[i] != then[i])
            raise FlowFailed(f"after the switch row {at} of {name} showed {now[at]}, the saved "
                             f"file reopened shows {then[at]}")
    close_without_saving(again)
