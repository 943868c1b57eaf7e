"""The flows: short, named, each what a user does and what the user must see."""

import os
import time

from . import steps
from .session import FlowFailed
from .steps import LOADING

FLOWS = []


def flow(name, known=None, scales=(1.0,)):
    """known: the open fault a flow still meets; such a flow does not fail the stage."""

    def register(fn):
        FLOWS.append({"name": name, "fn": fn, "known": known, "scales": scales})
        return fn

    return register


# A reading cell of grade 1 (column 2): row 3 is its second own reading.
READING = (3, 2)
TIME_COL = 0


def wait_open(app, path):
    name = os.path.basename(path)
    return app.wait(f"{name} open in the main window",
                    lambda s: s.one("window", **{"class": steps.MAIN_CLASS})
                    if s.one("menubar") and any(name in w["title"] for w in s.of("window"))
                    else None, 20.0)


def start_sample(ctx, scale=1.0, path=None, **start):
    path = path or ctx.copy_sample()
    app = ctx.start([path], scale, **start)
    wait_open(app, path)
    # The splash takes the first click or key that reaches it, as it should.
    app.wait("the splash to close", lambda s: not s.of("window", **{"class": "kpx::CSplashWnd"}),
             10.0)
    return app


def close_without_saving(app):
    if not app.alive():
        return
    app.key("alt+F4")
    deadline = time.monotonic() + 10
    while app.alive() and time.monotonic() < deadline:
        try:
            state = app.state()
        except FlowFailed:
            break
        if state.boxes():
            steps.answer_box(app, "否", may_end=True)
        time.sleep(0.2)
    if app.alive():
        raise FlowFailed("the window did not close")


def loading_table(app):
    steps.show_tab(app, LOADING)


def focus_cell(app, table, row, col):
    """Moves the focus to a cell with one click; a click on the focused cell would open the
    editor with the caret after its text."""
    state = app.state().one("table", title=table)
    if state is None or state["focuscell"] != f"{row},{col}":
        app.click(steps.cell_centre(app, table, row, col))


def edit_cell(app, cell, text, end):
    """Types text into a focused cell (the first character opens the editor) and ends the
    edit with a key, or with a click on another cell."""
    row, col = cell
    if row == 0 or col == 0:
        # A header cell opens its editor at the click, with the caret after its text.
        app.click(steps.cell_centre(app, LOADING, row, col))
        app.key(*["BackSpace"] * 6)
    else:
        focus_cell(app, LOADING, row, col)
    app.type(text)
    if end == "click":
        app.click(steps.cell_centre(app, LOADING, row + 2, col))
    else:
        app.key(end)


def type_good_reading(app, text):
    """A good value typed into the loading table's reading cell, ended by Enter."""
    loading_table(app)
    edit_cell(app, READING, text, "Return")
    steps.expect_no_box(app, 0.3)


@flow("open each kind of test file")
def open_kinds(ctx):
    for name in ctx.test_files():
        app = ctx.start([name], 1.0, tag=os.path.basename(name))
        app.main_window()
        found = app.state().boxes()
        if found:
            raise FlowFailed(f"opening {os.path.basename(name)} showed {found[0]['text']!r}")
        wait_open(app, name)
        ctx.shot(app, f"open-{os.path.basename(name)}")
        close_without_saving(app)


@flow("every sheet tab", scales=(1.0, 1.5, 2.0))
def every_tab(ctx, scale):
    app = start_sample(ctx, scale)
    for tab in app.state().of("tab"):
        steps.show_tab(app, tab["title"], tab["pane"])
        steps.ensure_alive(app, f"tab {tab['title']}")
        ctx.shot(app, f"tab-{tab['title']}-x{scale:g}")
    close_without_saving(app)


@flow("edit a reading: good and bad values, ended by Enter, Tab and a click")
def edit_reading(ctx):
    app = start_sample(ctx)
    loading_table(app)
    cases = [("-", "Return", True), (".", "Return", True), ("-", "click", True),
             (".", "Tab", True), ("-", "Tab", True), ("5", "Escape", False),
             ("2.5", "Return", False)]
    for text, end, refused in cases:
        edit_cell(app, READING, text, end)
        if refused:
            box = steps.wait_box(app)
            if "请输入一个数字" not in box["text"]:
                raise FlowFailed(f"{text!r} + {end}: the box says {box['text']!r}")
            ctx.shot(app, f"refused-{end}")
            steps.answer_box(app)
        else:
            steps.expect_no_box(app)
        steps.ensure_alive(app, f"{text!r} ended by {end}")
        time.sleep(0.3)
        # The program goes on: a focused table, no editor left behind.
        state = app.state()
        table = state.one("table", title=LOADING)
        if table is None or table["editor"] != "none":
            raise FlowFailed(f"after {text!r} + {end} the editor is still open: {table}")
    shown = app.cell(LOADING, *READING)["text"].strip()
    if shown != "2.50":
        raise FlowFailed(f"the reading typed as 2.5 shows {shown!r}")
    # Letters open no editor.
    focus_cell(app, LOADING, *READING)
    app.type("abc")
    time.sleep(0.3)
    if app.state().one("table", title=LOADING)["editor"] != "none":
        raise FlowFailed("letters opened the editor")
    close_without_saving(app)


@flow("schedule refusals")
def schedule_refusals(ctx):
    app = start_sample(ctx)
    loading_table(app)
    # A time equal to the row above: between its neighbours only.
    cases = [(5, 4, "输入的数必须在上一个时刻和下一个时刻之间才有效!"),
             (12, 11, "输入的数必须大于上一个时刻才有效!")]
    for row, previous, message in cases:
        before = app.cell(LOADING, previous, TIME_COL)["text"].strip()
        for end in ("Return", "click"):
            edit_cell(app, (row, TIME_COL), before, end)
            box = steps.wait_box(app)
            if message not in box["text"]:
                raise FlowFailed(f"row {row} = {before}: the box says {box['text']!r}")
            ctx.shot(app, f"schedule-{row}-{end}")
            steps.answer_box(app)
            steps.ensure_alive(app, f"schedule row {row} by {end}")
    close_without_saving(app)


TABLE_MENU_FIRST = "更改采样间隔(C)"
CURVE_MENU_ITEM = "设定坐标(O)"


@flow("context menus: right click, Menu key and Shift+F10 on tables and curves",
      scales=(1.0, 2.0))
def context_menus(ctx, scale):
    app = start_sample(ctx, scale)
    for table in (LOADING, "卸载详测表"):
        steps.show_tab(app, table)
        for how in ("right click", "Menu", "shift+F10"):
            if how == "right click":
                app.click(steps.cell_centre(app, table, *READING), button=3)
            else:
                focus_cell(app, table, *READING)
                app.key(how)
            state = app.wait(f"the table menu by {how} on {table}",
                             lambda s: s.of("item") or None, 6.0)
            texts = [t for t, _ in steps.menu_items(app.state())]
            if TABLE_MENU_FIRST not in texts or len(texts) != 8:
                raise FlowFailed(f"{how} on {table}: the menu has {texts}")
            if how == "right click" and table == LOADING:
                ctx.shot(app, f"table-menu-x{scale:g}")
            steps.close_popups(app)
            steps.ensure_alive(app, f"{how} on {table}")
    for curve in ("Q-s曲线", "s-lgt曲线", "s-lgQ曲线"):
        steps.show_tab(app, curve)
        view = app.state().one("curve")
        x, y, w, h = view.rect()
        for how in ("right click", "Menu", "shift+F10"):
            if how == "right click":
                app.click((x + w // 2, y + h // 3), button=3)
            else:
                app.click((x + w // 2, y + h // 3))
                app.key(how)
            app.wait(f"the curve menu by {how} on {curve}", lambda s: s.of("item") or None, 6.0)
            steps.close_popups(app)
            steps.ensure_alive(app, f"{how} on {curve}")
    close_without_saving(app)


# Menu items that open a dialog or window that Escape cancels, by menu mnemonic.
DIALOG_ITEMS = {
    "f": ["打开(O)...", "另存为(A)...", "输出到Word文档(W)", "输出到Excel文档(E)", "页面设置(G)",
          "打印设置(R)...", "打印预览(V)", "打印(P)..."],
    "t": ["率定表工具(L)", "上传试验数据(L)", "选项(O)"],
    "h": ["关于 KPX(A)..."],
}
TABLE_TOOLS_ITEMS = ["更改采样间隔(C)", "此数和以后的所有数加上固定值(P)",
                     "此数和以后的所有数乘上固定值(R)"]
CURVE_TOOLS_ITEMS = ["设定坐标(O)", "设置曲线样式(S)", "导出图像(E) ..."]


def open_and_cancel(ctx, app, mnemonic, item_text, shot=None):
    steps.open_menu(app, mnemonic)
    items = dict(steps.menu_items(app.state()))
    item = items.get(item_text)
    if item is None:
        raise FlowFailed(f"no menu item {item_text} under Alt+{mnemonic}: {list(items)}")
    if item["enabled"] != "1":
        steps.close_popups(app)
        return False
    app.click(item.centre())
    dialog = steps.wait_dialog(app, f"the window of {item_text}")
    if shot:
        time.sleep(0.5)  # painted, not just mapped
        ctx.shot(app, shot)
    for _ in range(3):
        app.key("Escape")
        time.sleep(0.4)
        if not [w for w in steps.top_windows(app.state()) if not w["class"].startswith("QMenu")]:
            break
    steps.wait_dialogs_closed(app)
    steps.ensure_alive(app, f"{item_text} cancelled")
    return dialog


@flow("each dialog of 文件, 工具, 选项, 帮助 and 表格工具 opened and cancelled")
def menu_dialogs(ctx):
    app = start_sample(ctx)
    for mnemonic, items in DIALOG_ITEMS.items():
        for text in items:
            open_and_cancel(ctx, app, mnemonic, text, shot=f"dialog-{text.split('(')[0]}")
    loading_table(app)
    app.click(steps.cell_centre(app, LOADING, *READING))
    if "表格工具(G)" not in steps.main_menubar(app):
        raise FlowFailed(f"a table is active but the menu bar is {steps.main_menubar(app)}")
    for text in TABLE_TOOLS_ITEMS:
        open_and_cancel(ctx, app, "g", text, shot=f"dialog-{text.split('(')[0]}")
    close_without_saving(app)


@flow("each curve dialog opened and closed; the menu bar keeps 曲线工具",
      scales=(1.0, 2.0))
def curve_dialogs(ctx, scale):
    app = start_sample(ctx, scale)
    for curve in ("Q-s曲线", "s-lgt曲线", "s-lgQ曲线"):
        steps.show_tab(app, curve)
        view = app.state().one("curve")
        x, y, w, h = view.rect()
        app.click((x + w // 2, y + h // 3))
        # With a menu of the bar open the curve tools stay in their place.
        for mnemonic in ("i", "f"):
            steps.open_menu(app, mnemonic)
            bar = steps.main_menubar(app)
            steps.close_popups(app)
            if "曲线工具(I)" not in bar:
                raise FlowFailed(f"with the menu of Alt+{mnemonic} open the menu bar is {bar}")
        for text in CURVE_TOOLS_ITEMS:
            open_and_cancel(ctx, app, "i", text)
            time.sleep(0.3)
            ctx.shot(app, f"curve-after-{text.split('(')[0]}-{curve}-x{scale:g}")
            bar = steps.main_menubar(app)
            if "曲线工具(I)" not in bar:
                raise FlowFailed(f"after {text} on {curve} the menu bar is {bar}")
    close_without_saving(app)


@flow("print preview over the main window, and print to a PDF file through the print dialog",
      scales=(1.0, 2.0))
def print_pdf(ctx, scale):
    app = start_sample(ctx, scale)
    main = app.main_window()
    preview = open_and_cancel(ctx, app, "f", "打印预览(V)", shot=f"preview-x{scale:g}")
    # Its tool bar shows whole only where it is as wide as the main window.
    if preview.rect()[2] < main.rect()[2] - 8:
        raise FlowFailed(f"the preview opens {preview.rect()[2]} wide over a main window of "
                         f"{main.rect()[2]}")
    pdf = os.path.join(ctx.workdir, "printed.pdf")
    if os.path.exists(pdf):
        os.remove(pdf)
    steps.open_menu(app, "f")
    app.click(dict(steps.menu_items(app.state()))["打印(P)..."].centre())
    steps.wait_dialog(app, "the print dialog")
    ctx.shot(app, "print-dialog")
    ctx.print_dialog_to_pdf(app, pdf)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not (os.path.exists(pdf) and os.path.getsize(pdf) > 0):
        time.sleep(0.3)
    steps.ensure_alive(app, "printing to a file")
    if not os.path.exists(pdf):
        raise FlowFailed("no PDF was written")
    time.sleep(1.0)
    text = ctx.pdf_text(pdf)
    if text.count("工程名称") == 0:
        raise FlowFailed("the printed PDF's text does not read 工程名称")
    close_without_saving(app)


def save_as_analysis(ctx, app, source, shot=None):
    """Ctrl+S on an edited instrument file: the question, then the save dialog's proposal
    taken; the analysis file must appear beside the source."""
    app.key("ctrl+s")
    box = steps.wait_box(app)
    if "是否继续" not in box["text"]:
        raise FlowFailed(f"saving showed {box['text']!r}")
    steps.answer_box(app, "是")
    target = os.path.splitext(source)[0] + ".KPX"
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and not os.path.exists(target):
        state = app.state()
        if state.boxes():
            raise FlowFailed(f"saving showed {state.boxes()[0]['text']!r}")
        if [w for w in steps.top_windows(state) if not w["class"].startswith("QMenu")]:
            if shot:
                ctx.shot(app, shot)
            app.key("Return")
            time.sleep(0.8)
        time.sleep(0.3)
    if not os.path.exists(target):
        raise FlowFailed(f"no {os.path.basename(target)} beside the source; files: "
                         f"{sorted(os.listdir(os.path.dirname(source)))}")
    return target


# A time of the loading schedule (45 in the sample) moved between its neighbours.
SCHEDULE = (5, TIME_COL)


@flow("save, reopen, compare: a reading and a time of the schedule")
def save_reopen(ctx):
    source = ctx.copy_sample()
    app = start_sample(ctx, path=source)
    type_good_reading(app, "3.25")
    edit_cell(app, SCHEDULE, "40", "Return")
    steps.expect_no_box(app, 0.3)
    # An instrument file is saved as an analysis file beside it.
    target = save_as_analysis(ctx, app, source, "save-dialog")
    close_without_saving(app)
    again = start_sample(ctx, path=target)
    loading_table(again)
    shown = again.cell(LOADING, *READING)["text"].strip()
    if shown != "3.25":
        raise FlowFailed(f"the saved reading 3.25 reads {shown!r} after reopening")
    time_shown = again.cell(LOADING, *SCHEDULE)["text"].strip()
    if time_shown != "40":
        raise FlowFailed(f"the saved time 40 reads {time_shown!r} after reopening")
    close_without_saving(again)


@flow("close with unsaved changes")
def close_unsaved(ctx):
    app = start_sample(ctx)
    type_good_reading(app, "1.75")
    app.key("alt+F4")
    box = steps.wait_box(app)
    ctx.shot(app, "close-question")
    steps.answer_box(app, "取消")
    time.sleep(0.5)
    if not app.alive() or app.state().one("menubar") is None:
        raise FlowFailed("Cancel in the close question closed the window")
    app.key("alt+F4")
    steps.answer_box(app, "否", may_end=True)
    try:
        app.proc.wait(10)
    except Exception:
        raise FlowFailed("No in the close question did not end the program")
    if app.proc.returncode != 0:
        raise FlowFailed(f"the program ended with {app.proc.returncode}")
    del box
