"""Flows of values the program must refuse or keep: the wizard, the add and multiply dialogs, the calibration cells, the parameter forms' numbers, the open dialog."""

import os
import struct
import time

from . import steps
from .flows import READING, close_without_saving, flow, focus_cell, loading_table, start_sample
from .flows_editors import cancel_dialog, expect_refusal
from .session import FlowFailed

GAP_RANGE = "请输入一个 0 至 65535 之间的整数。"
SETTLEMENT_RANGE = "请输入一个 -1000000 至 1000000 之间的数字。"
NOT_A_NUMBER = "请输入一个数字。"
UNFINISHED = "该文件试验未结束"


def edits_of(app, title):
    """The window's edits in reading order: by row, then from the left."""
    return sorted(app.state().of("edit", window=title), key=lambda e: (e.rect()[1], e.rect()[0]))


def still_open(app, title, what):
    if app.state().one("window", title=title) is None:
        raise FlowFailed(f"the dialog closed on {what}")


@flow("the new-test wizard refuses an interval of 70000 and stays open")
def wizard_refuses_big_interval(ctx):
    app = start_sample(ctx)
    title = steps.choose(app, "f", "新建(N)")["title"]
    edits = edits_of(app, title)
    # Load, grades and first multiple, then the 12 loading and the 12 unloading intervals.
    if len(edits) != 27 or edits[6]["text"] != "15":
        raise FlowFailed(f"the wizard's boxes read {[e['text'] for e in edits]}")
    for index, text in ((6, "70000"), (26, "99999")):
        steps.retype(app, edits[index], text)
        app.click(app.state().one("button", window=title, text="确定").centre())
        expect_refusal(app, ctx, f"wizard-{text}", GAP_RANGE)
        still_open(app, title, text)
        focus = app.state().one("focus")
        if focus is None or focus["rect"] != edits[index]["rect"]:
            raise FlowFailed(f"after refusing {text} the focus is on {focus}")
        steps.retype(app, edits[index], "30")
    # Nothing was built: the sample is still the open test.
    cancel_dialog(app)
    if not any("sample.RWB" in w["title"] for w in app.state().of("window")):
        raise FlowFailed("a refused wizard replaced the open test")
    close_without_saving(app)


def shown_cells(app, cells):
    return [app.cell(steps.LOADING, r, c)["text"].strip() for r, c in cells]


@flow("add and multiply refuse what would carry a settlement past 1000000 mm; nothing changes")
def add_multiply_bounded(ctx):
    app = start_sample(ctx)
    loading_table(app)
    watched = [READING, (READING[0] + 1, READING[1]), (2, READING[1] + 1)]
    before = shown_cells(app, watched)
    cases = [("此数和以后的所有数加上固定值(P)", "1e300"),
             ("此数和以后的所有数乘上固定值(R)", "1e300"),
             # In range alone; the result is not, and the dialog stays for another value.
             ("此数和以后的所有数加上固定值(P)", "999999.99")]
    for item, text in cases:
        focus_cell(app, steps.LOADING, *READING)
        title = steps.choose(app, "g", item)["title"]
        app.key("ctrl+a")
        app.type(text)
        app.key("Return")
        expect_refusal(app, ctx, f"bounded-{text}", SETTLEMENT_RANGE)
        still_open(app, title, text)
        cancel_dialog(app)
        steps.wait_dialogs_closed(app)
        now = shown_cells(app, watched)
        if now != before:
            raise FlowFailed(f"after the refused {text} the cells read {now}, not {before}")
    close_without_saving(app)


@flow("a calibration cell refuses letters and 1e400 and keeps its text")
def calibration_refuses_non_numbers(ctx):
    app = start_sample(ctx)
    title = steps.choose(app, "t", "率定表工具(L)")["title"]
    for edit, value in zip(edits_of(app, title), ["T1", "2024-01-01", "10", "1"]):
        steps.retype(app, edit, value)
    app.click(app.state().one("button", text="新建表项").centre())
    app.wait("the new table's rows", lambda s: s.of("viewcell") or None)
    for text, end in (("abc", "Return"), ("1e400", "Return"), ("", "Return"),
                      ("inf", "click")):
        cell = app.state().one("viewcell", row="2", col="1")
        old = cell["text"]
        app.click(cell.centre(), double=True)
        time.sleep(0.3)
        app.key("ctrl+a", "BackSpace")
        if text:
            app.type(text)
        if end == "click":
            app.click(app.state().one("viewcell", row="0", col="0").centre())
        else:
            app.key(end)
        expect_refusal(app, ctx, f"calib-{text or 'empty'}", NOT_A_NUMBER)
        time.sleep(0.3)
        shown = app.state().one("viewcell", row="2", col="1")["text"]
        if shown != old:
            raise FlowFailed(f"the cell given {text!r} reads {shown!r}, not {old!r}")
    cancel_dialog(app)
    close_without_saving(app)


PILE_LENGTH_RANGE = "请输入一个 0 至 1000 之间的数字。"
PLATE_AREA_RANGE = "请输入一个 0 至 100 之间的数字。"


def edit_at(app, rect):
    return next((e for e in app.state().of("edit") if e["rect"] == rect), None)


def refused_on_tab(app, ctx, edit, text, wanted, shot):
    """Types text over the edit and leaves it with Tab: the range message comes, and the edit
    shows its old value again with the focus back in it."""
    old = edit["text"]
    # xdotool would take a leading minus for an option of its own.
    steps.retype(app, edit, text.lstrip("-"))
    if text.startswith("-"):
        app.key("Home", "minus")
    app.key("Tab")
    expect_refusal(app, ctx, shot, wanted)
    time.sleep(0.3)
    now = edit_at(app, edit["rect"])
    if now is None or now["text"] != old:
        raise FlowFailed(f"after {text} the edit reads {now and now['text']!r}, not {old!r}")
    focus = app.state().one("focus")
    if focus is None or focus["rect"] != edit["rect"]:
        raise FlowFailed(f"after {text} the focus is on {focus}")
    ctx.shot(app, shot + "-after")


@flow("1e40 in 桩长 and in 压板面积 of 工程参数: Tab brings the range message, the old value stays")
def project_numbers_bounded(ctx):
    app = start_sample(ctx)
    length = app.state().one("edit", text="28.500")
    if length is None:
        raise FlowFailed("no pile-length box showing 28.500")
    for text in ("1e40", "-1e39"):
        refused_on_tab(app, ctx, length, text, PILE_LENGTH_RANGE, f"pile-length-{text}")
    close_without_saving(app)
    # The same test as a foundation test of 2 m²: the plate area takes the pile length's place.
    app = start_sample(ctx, path=foundation_copy(ctx, 2.0))
    area = app.state().one("edit", text="2.000")
    if area is None or area["rect"] != length["rect"]:
        raise FlowFailed(f"no plate-area box showing 2.000 where the pile length was: {area}")
    for text in ("1e40", "-1e39"):
        refused_on_tab(app, ctx, area, text, PLATE_AREA_RANGE, f"plate-area-{text}")
    close_without_saving(app)


# Where the sample's header lies (after the prefix and the unfinished flag), and two of its
# fields.
SAMPLE_HEADER = 268
HEADER_PLATE_AREA = 148
HEADER_OBJECT_KIND = 156


def foundation_copy(ctx, area):
    source = ctx.copy_sample()
    path = os.path.join(os.path.dirname(source), "foundation.RWB")
    with open(source, "rb") as f:
        data = bytearray(f.read())
    struct.pack_into("<f", data, SAMPLE_HEADER + HEADER_PLATE_AREA, area)
    data[SAMPLE_HEADER + HEADER_OBJECT_KIND] = 1
    with open(path, "wb") as f:
        f.write(data)
    return path


def unfinished_copy(ctx):
    source = ctx.copy_sample()
    path = os.path.join(os.path.dirname(source), "unfinished.RWB")
    with open(source, "rb") as f:
        data = bytearray(f.read())
    struct.pack_into("<i", data, 256, 1)  # the test-not-finished flag
    with open(path, "wb") as f:
        f.write(data)
    return path


def recent_item(app, name):
    steps.open_menu(app, "f")
    found = [i for t, i in steps.menu_items(app.state()) if t.endswith(name)]
    return found[0] if found else None


@flow("No to the unfinished-test question of a recent file keeps its entry")
def recent_declined_kept(ctx):
    path = unfinished_copy(ctx)
    app = ctx.start([path])
    box = steps.wait_box(app, 20)
    if UNFINISHED not in box["text"]:
        raise FlowFailed(f"opening the unfinished test showed {box['text']!r}")
    steps.answer_box(app, "是")
    app.wait("the splash to close", lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}),
             10.0)
    item = recent_item(app, "unfinished.RWB")
    if item is None:
        raise FlowFailed("the opened file is not in the recent-file list")
    app.click(item.centre())
    box = steps.wait_box(app)
    if UNFINISHED not in box["text"]:
        raise FlowFailed(f"the recent file showed {box['text']!r}")
    ctx.shot(app, "recent-question")
    steps.answer_box(app, "否")
    time.sleep(0.3)
    kept = recent_item(app, "unfinished.RWB")
    ctx.shot(app, "recent-after-no")
    steps.close_popups(app)
    if kept is None:
        raise FlowFailed("No to the question dropped the file from the recent-file list")
    close_without_saving(app)
