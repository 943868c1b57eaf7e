"""Steps that flows share: tabs, cells, boxes, menus and dialogs, as a user reaches them."""

import time

from .session import FlowFailed

LOADING = "加载详测表"
MAIN_CLASS = "kpx::CMainFrame"


def show_tab(app, title, pane=None):
    """Clicks the tab of that title; a tab the strip keeps out of sight is a fault."""
    match = {"title": title}
    if pane:
        match["pane"] = pane
    tab = app.state().one("tab", **match)
    if tab is None:
        raise FlowFailed(f"no tab {title}")
    if tab["shown"] != "1":
        raise FlowFailed(f"the tab {title} is out of sight in its strip")
    app.click(tab.centre())
    app.wait(f"the tab {title} active", lambda s: s.one("tab", active="1", **match))


def boxes(app):
    return app.state().boxes()


def wait_box(app, timeout=8.0):
    return app.wait("a message box", lambda s: s.one("box"), timeout)


def expect_no_box(app, settle=0.6):
    time.sleep(settle)
    found = boxes(app)
    if found:
        raise FlowFailed(f"an unexpected box: {found[0]['text']!r}")


def find_button(state, window, text):
    """The button of that window whose text, its mnemonic mark left out, begins with text."""
    return next((b for b in state.of("button", window=window)
                 if b["text"].replace("&", "").startswith(text)), None)


def retype(app, edit, text):
    """A box's whole text replaced by typing, as a user selects it all and types over it."""
    app.click(edit.centre())
    app.key("ctrl+a")
    app.type(text)


def answer_box(app, button_text=None, key="Return", may_end=False):
    """Closes the box that is up with a click on its button, or with a key; may_end: the
    answer may end the program."""
    box = wait_box(app)
    if button_text:
        button = find_button(app.state(), box["title"], button_text)
        if button is None:
            raise FlowFailed(f"the box {box['text']!r} has no button {button_text}")
        app.click(button.centre())
    else:
        app.key(key)
    if may_end:
        deadline = time.monotonic() + 10
        while app.alive() and time.monotonic() < deadline:
            try:
                if not app.state().boxes():
                    break
            except FlowFailed:
                break
            time.sleep(0.1)
        return box
    app.wait("the box to close", lambda s: not s.boxes(), 8.0)
    return box


def cell_centre(app, table, row, col):
    return app.cell(table, row, col).centre()


def open_menu(app, mnemonic):
    app.key(f"alt+{mnemonic}")
    return app.wait(f"the menu of Alt+{mnemonic}", lambda s: s.of("item") or None, 6.0)


def close_popups(app):
    for _ in range(4):
        if not app.state().of("menu"):
            return
        app.key("Escape")
        time.sleep(0.15)


def menu_items(state):
    return [(i["text"].split("\t")[0].replace("&", ""), i) for i in state.of("item")]


def main_menubar(app):
    return [t.replace("&", "") for t in app.state().menubar()]


def top_windows(state):
    return [w for w in state.of("window") if w["class"] not in (MAIN_CLASS, "kpx::CSplashWnd")]


def wait_dialog(app, what, timeout=10.0):
    return app.wait(what, lambda s: next((w for w in top_windows(s)
                                          if not w["class"].startswith("QMenu")), None), timeout)


def choose(app, mnemonic, item_text):
    """A menu item that opens a window, by its menu's mnemonic; the window it opened."""
    open_menu(app, mnemonic)
    items = dict(menu_items(app.state()))
    if item_text not in items:
        raise FlowFailed(f"no {item_text} under Alt+{mnemonic}")
    app.click(items[item_text].centre())
    return wait_dialog(app, f"the window of {item_text}")


def wait_dialogs_closed(app, timeout=8.0):
    app.wait("the dialog to close", lambda s: not [w for w in top_windows(s)
                                                  if not w["class"].startswith("QMenu")], timeout)


def ensure_alive(app, what):
    if not app.alive():
        raise FlowFailed(f"the program ended ({what}); exit {app.proc.returncode}: {app.tail()}")


def print_dialog_to_pdf(app, pdf):
    """Qt's print dialog with its PDF printer: the output file's box by its mnemonic, the
    path typed over its text, then Print."""
    dialog = wait_dialog(app, "the print dialog")
    if dialog["class"] != "QPrintDialog":
        raise FlowFailed(f"the print command opened {dialog['class']}")
    app.key("alt+f", "ctrl+a")
    app.type(pdf)
    # The path box's completer may take the first click to close its list.
    for _ in range(3):
        button = find_button(app.state(), dialog["title"], "打印")
        if button is None:
            return
        app.click(button.centre())
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if not app.state().one("window", title=dialog["title"]):
                return
            time.sleep(0.2)
    raise FlowFailed("the print dialog stays open after Print")


def resident_mb(app):
    """The program's resident memory, as the system counts it."""
    with open(f"/proc/{app.proc.pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def open_dialog_folder(app, dialog, folder):
    """Goes to the folder in the open dialog and returns where its list's first row is, for a
    click that picks the file there as a user does (the widest view is the list, beside the
    places on the left)."""
    name = next((e for e in app.state().of("edit", window=dialog["title"])
                 if e["enabled"] == "1" and e["readonly"] == "0"), None)
    if name is None:
        raise FlowFailed("no file name box in the open dialog")
    retype(app, name, folder)
    app.key("Return")
    time.sleep(0.8)
    views = app.state().of("view", window=dialog["title"])
    if not views:
        raise FlowFailed("no file list in the open dialog")
    x, y, w, h = max(views, key=lambda v: v.rect()[2]).rect()
    # The name box's completion list may still be up: a click on the list's empty part
    # closes it first.
    if app.state().of("window", **{"class": "QListView"}):
        app.click((x + w // 2, y + h - 20))
        time.sleep(0.8)
    return (x + min(60, w // 2), y + 32)
