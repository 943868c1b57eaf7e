"""Flows of saving: a refused form value, a file changed by another program, stale temporaries."""

import ctypes
import os
import signal
import struct
import time

from . import steps
from .flows import (READING, close_without_saving, flow, loading_table, save_as_analysis,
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


def retype(app, edit, text):
    app.click(edit.centre())
    app.key("ctrl+a")
    app.type(text)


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
        retype(app, edit, typed)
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
        retype(app, shown, mended)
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
