"""The print preview of a long test, as a user pages through it: it opens on its first page at
once, holds a bounded memory however far it is paged, and a progress box's 取消 leaves no
preview behind."""

import time

from . import steps
from .flows import close_without_saving, flow, start_sample
from .flows_tables import long_test_file
from .session import FlowFailed

TITLE = "打印预览"
# All that kpx may hold with the preview of the 100k-record test open, while it is paged.
PREVIEW_MB = 300
# From the menu item to the preview window with its first page.
FIRST_PAGE_S = 5.0


def preview_window(state):
    return next((w for w in steps.top_windows(state) if w["title"] == TITLE), None)


def progress_box(state):
    return state.one("window", **{"class": "QProgressDialog"})


def open_preview(app):
    steps.open_menu(app, "f")
    app.click(dict(steps.menu_items(app.state()))["打印预览(V)"].centre())


def shown_page(app):
    """The number in the preview's page box (the zoom box holds a percentage)."""
    return next((int(e["text"]) for e in app.state().of("edit", window=TITLE)
                 if e["text"].isdigit()), None)


def cancel_progress(ctx, app, box):
    """取消 in the progress box: no preview may follow, nothing printed, kpx alive."""
    time.sleep(2.0)
    ctx.shot(app, "preview-progress")
    button = steps.find_button(app.state(), box["title"], "取消")
    if button is None:
        raise FlowFailed("the preview's progress box has no 取消")
    app.click(button.centre())
    deadline = time.monotonic() + 4.0
    while time.monotonic() < deadline:
        state = app.state()
        if preview_window(state):
            ctx.shot(app, "preview-after-cancel")
            raise FlowFailed("取消 in the progress box still opened a preview")
        if [w for w in steps.top_windows(state) if not w["class"].startswith("QMenu")
                and w["class"] != "QProgressDialog"]:
            raise FlowFailed("取消 in the progress box opened another window")
        time.sleep(0.2)
    steps.ensure_alive(app, "取消 in the preview's progress")


@flow("the preview of a 100k-record test: its first page at once, its memory bounded while "
      "paged to the end and back, and 取消 of a progress box leaving no preview")
def long_preview_paged(ctx):
    app = start_sample(ctx, path=long_test_file(ctx))
    open_preview(app)
    started = time.monotonic()
    got = app.wait("the preview or its progress",
                   lambda s: preview_window(s) or progress_box(s), 30.0)
    if got["class"] == "QProgressDialog":
        cancel_progress(ctx, app, got)
        open_preview(app)
        started = time.monotonic()
    preview = app.wait("the preview", lambda s: preview_window(s) and not progress_box(s), 60.0)
    opened = time.monotonic() - started
    ctx.shot(app, "long-preview-first")
    if opened > FIRST_PAGE_S:
        raise FlowFailed(f"the preview took {opened:.1f} s to open, more than {FIRST_PAGE_S} s")
    most = steps.resident_mb(app)
    # Paging: to the end, back a stretch, the start, forward a stretch, zoomed in and out.
    keys = ["End"] + ["Prior"] * 15 + ["Home"] + ["Next"] * 15 + ["End"]
    for i, key in enumerate(keys):
        app.key(key)
        time.sleep(0.15)
        most = max(most, steps.resident_mb(app))
        if i == 0:
            time.sleep(0.5)
            ctx.shot(app, "long-preview-last")
            last = shown_page(app)
            # A 100k-record test fills hundreds of pages.
            if last is None or last < 100:
                raise FlowFailed(f"End shows page {last} of the preview")
        elif key == "Home" and shown_page(app) != 1:
            raise FlowFailed(f"Home shows page {shown_page(app)} of the preview")
    for text in ("放大", "放大", "放大", "缩小", "适应页面"):
        button = steps.find_button(app.state(), TITLE, text)
        if button is None:
            raise FlowFailed(f"the preview has no {text}")
        app.click(button.centre())
        time.sleep(0.3)
        app.key("Prior", "Prior", "Prior")
        time.sleep(0.3)
        most = max(most, steps.resident_mb(app))
    ctx.shot(app, "long-preview-zoomed")
    steps.ensure_alive(app, "paging the preview")
    if most > PREVIEW_MB:
        raise FlowFailed(f"kpx held {most:.0f} MB with the preview open, more than {PREVIEW_MB} MB")
    print(f"    preview open in {opened:.1f} s; at most {most:.0f} MB while paged", flush=True)
    # Its print button asks for the printer first; cancelled, it prints nothing and the
    # preview stays.
    button = steps.find_button(app.state(), TITLE, "打印")
    if button is None:
        raise FlowFailed("the preview has no 打印")
    app.click(button.centre())
    app.wait("the print dialog", lambda s: s.one("window", **{"class": "QPrintDialog"}), 10.0)
    app.key("Escape")
    app.wait("the print dialog to close",
             lambda s: not s.one("window", **{"class": "QPrintDialog"}), 10.0)
    if not preview_window(app.state()) or progress_box(app.state()):
        raise FlowFailed("the print dialog cancelled from the preview did not leave it as it was")
    app.key("Escape")
    steps.wait_dialogs_closed(app, 15.0)
    steps.ensure_alive(app, "after the preview")
    close_without_saving(app)
