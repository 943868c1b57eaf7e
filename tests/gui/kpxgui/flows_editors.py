"""Flows where a refusal box rises from a field a user is leaving: parameter forms, option
pages, the reading-edit dialogs, the calibration cells and the curve export dialog."""

import time

from . import steps
from .flows import READING, close_without_saving, flow, focus_cell, loading_table, start_sample
from .session import FlowFailed


def expect_refusal(app, ctx, shot, wanted):
    box = steps.wait_box(app)
    if wanted not in box["text"]:
        raise FlowFailed(f"the box says {box['text']!r}, not {wanted!r}")
    ctx.shot(app, shot)
    steps.answer_box(app)
    steps.ensure_alive(app, shot)
    return box


def cancel_dialog(app):
    for _ in range(3):
        if not [w for w in steps.top_windows(app.state()) if not w["class"].startswith("QMenu")]:
            return
        app.key("Escape")
        time.sleep(0.4)
        if app.state().boxes():
            steps.answer_box(app)
    steps.wait_dialogs_closed(app)


@flow("a bad value in a parameter form: the save says so and the field takes the focus")
def form_commit(ctx):
    app = start_sample(ctx)
    field = app.state().one("edit", text="28.500")
    if field is None:
        raise FlowFailed("no pile-length box showing 28.500")
    steps.retype(app, field, "-")
    app.key("Tab")
    steps.expect_no_box(app, 0.5)
    app.key("ctrl+s")
    # Before the save's question and dialog: a refused value stops the save.
    expect_refusal(app, ctx, "form-refused", "请输入一个数字")
    focus = app.state().one("focus")
    if focus is None or focus["class"] != "QLineEdit" or "QZ静载" not in focus["window"]:
        raise FlowFailed(f"after the box the focus is on {focus}")
    close_without_saving(app)


@flow("a bad margin on an option page: refused on leaving, the box named, Cancel closes")
def option_page_refusal(ctx):
    app = start_sample(ctx)
    steps.choose(app, "f", "页面设置(G)")
    app.key("Down", "Down")  # the tree's 纸张, then 页边距
    margins = app.wait("the margin boxes", lambda s: [e for e in s.of("edit", window="选项")
                                                     if e["text"].isdigit()] or None)
    steps.retype(app, margins[0], "-")
    app.key("Tab")
    expect_refusal(app, ctx, "option-refused", "请输入一个整数")
    focus = app.state().one("focus")
    if focus is None or focus["rect"] != margins[0]["rect"]:
        raise FlowFailed(f"the refused box does not have the focus: {focus}")
    cancel_dialog(app)
    close_without_saving(app)


@flow("a bad number in the reading-edit dialog: refused, the dialog stays")
def reading_edit_refusal(ctx):
    app = start_sample(ctx)
    loading_table(app)
    focus_cell(app, steps.LOADING, *READING)
    dialog = steps.choose(app, "g", "此数和以后的所有数加上固定值(P)")
    app.key("ctrl+a")
    app.type("-")
    app.key("Return")
    expect_refusal(app, ctx, "add-refused", "请输入一个数字")
    if app.state().one("window", title=dialog["title"]) is None:
        raise FlowFailed("the dialog closed on a refused value")
    cancel_dialog(app)
    close_without_saving(app)


@flow("calibration cells ended by Enter and by a click elsewhere")
def calibration_cells(ctx):
    app = start_sample(ctx)
    steps.choose(app, "t", "率定表工具(L)")
    title = "率定表工具"
    boxes = sorted(app.state().of("edit", window=title), key=lambda e: e.rect()[1])
    for edit, value in zip(boxes, ["T1", "2024-01-01", "10", "1"]):
        steps.retype(app, edit, value)
    app.click(app.state().one("button", text="新建表项").centre())
    cells = app.wait("the new table's rows", lambda s: s.of("viewcell") or None)
    del cells
    for row, text, end in (("1", "-", "Return"), ("2", ".", "click"), ("1", "abc", "Return")):
        cell = app.state().one("viewcell", row=row, col="1")
        app.click(cell.centre(), double=True)
        app.type(text)
        if end == "click":
            app.click(app.state().one("viewcell", row="0", col="1").centre())
        else:
            app.key(end)
        time.sleep(0.5)
        for _ in app.state().boxes():
            ctx.shot(app, f"calib-{row}-{end}")
            steps.answer_box(app)
        steps.ensure_alive(app, f"calibration cell {text!r} by {end}")
    ctx.shot(app, "calib-table")
    cancel_dialog(app)
    close_without_saving(app)


@flow("a ratio out of range in the image-export dialog: refused on leaving")
def export_ratio_refusal(ctx):
    app = start_sample(ctx)
    view = app.state().one("curve")
    x, y, w, h = view.rect()
    app.click((x + w // 2, y + h // 3))
    dialog = steps.choose(app, "i", "导出图像(E) ...")
    if dialog["class"].endswith("FileDialog"):
        # The file first, beside the test; then the export's options.
        app.key("Return")
        dialog = app.wait("the export options", lambda s: next(
            (w for w in steps.top_windows(s) if not w["class"].endswith("FileDialog")
             and not w["class"].startswith("QMenu")), None))
    ratio = next((e for e in app.state().of("edit", window=dialog["title"])
                  if e["enabled"] == "1" and e["text"].isdigit()), None)
    if ratio is None:
        raise FlowFailed("no ratio box in the export dialog")
    steps.retype(app, ratio, "5")
    app.key("Tab")
    expect_refusal(app, ctx, "export-refused", "10")
    cancel_dialog(app)
    close_without_saving(app)


@flow("a curve shift past the settlement bound: refused, the add dialog stays for retyping")
def curve_shift_refusal(ctx):
    app = start_sample(ctx)
    steps.show_tab(app, "Q-s曲线")
    view = app.state().one("curve")
    x, y, w, h = view.rect()
    app.click((x + w // 2, y + h // 3))
    dialog = steps.choose(app, "i", "曲线平移(P)")
    # Typed beyond the bound, then within it but carrying the curve's readings past it.
    for text in ("1e300", "1000000"):
        app.key("ctrl+a")
        app.type(text)
        app.key("Return")
        expect_refusal(app, ctx, f"shift-refused-{text}", "-1000000 至 1000000")
        if app.state().one("window", title=dialog["title"]) is None:
            raise FlowFailed(f"the add dialog closed on {text}")
    cancel_dialog(app)
    close_without_saving(app)
