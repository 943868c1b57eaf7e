"""Flows of the open dialog: a long test picked in its list is previewed while it answers."""

import os
import subprocess
import time

from . import steps
from .flows import close_without_saving, flow, start_sample
from .session import FlowFailed

RECORDS = 100000
# Beyond a query of the window before the pick: the preview's read, two panels painted.
PREVIEW_SECONDS = 0.5


def long_test_in_own_folder(ctx):
    """Written by make_long_test of the same build as the program, alone in its folder."""
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(ctx.program))))
    tool = os.path.join(build, "tests", "bench", "make_long_test")
    if not os.access(tool, os.X_OK):
        raise FlowFailed(f"no {tool}: build the benchmarks of this build")
    folder = os.path.join(ctx.workdir, "open-long")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "long.RWB")
    subprocess.run([tool, path, str(RECORDS)], check=True, timeout=120)
    return path


def timed_state(app):
    start = time.monotonic()
    state = app.state()
    return state, time.monotonic() - start


@flow("a long test picked in the open dialog: its preview comes at once and the dialog answers")
def long_test_previewed(ctx):
    path = long_test_in_own_folder(ctx)
    app = start_sample(ctx)
    dialog = steps.choose(app, "f", "打开(O)...")
    first_row = steps.open_dialog_folder(app, dialog, os.path.dirname(path))
    _, before = timed_state(app)
    app.click(first_row)
    # The selection is previewed as it is made: the first query after the pick waits for it.
    state, after = timed_state(app)
    if after > before + PREVIEW_SECONDS:
        raise FlowFailed(f"the dialog took {after:.2f} s to answer after the pick "
                         f"({before:.2f} s before it)")
    app.wait("the file chosen", lambda s: any(
        e["text"] == os.path.basename(path) for e in s.of("edit", window=dialog["title"])))
    time.sleep(0.3)
    ctx.shot(app, "long-preview")
    app.key("Escape")
    steps.wait_dialogs_closed(app)
    steps.ensure_alive(app, "after the preview of the long test")
    close_without_saving(app)
