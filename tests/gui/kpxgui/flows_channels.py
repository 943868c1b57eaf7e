"""Flows of the displacement channels: a switch shows what a reopen shows."""

from . import steps
from .flows import close_without_saving, flow, loading_table, save_as_analysis, start_sample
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
