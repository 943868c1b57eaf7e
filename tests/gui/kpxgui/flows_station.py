"""Flows of the upload dialog against the stage's own station: one that floods the
connection, and one whose stray replies come as the connection is made and wait before a
packet is sent."""

import struct
import time

from . import steps
from .flows import close_without_saving, flow, start_sample
from .session import FlowFailed
from .station import TEST_ID, Station, wait_for

CAPTION = "上传原始数据  "
ID_AT, COUNT_AT = 1340, 1444  # the results' offsets in an instrument test file
RECORDS_AT = 264  # R - 1, the raw records less one


def open_upload(app, station, address="127.0.0.1"):
    steps.choose(app, "t", "上传试验数据(L)")
    app.wait("the upload dialog", lambda s: s.one("window", title=CAPTION))
    edits = app.state().of("edit", window=CAPTION)
    box = next((e for e in edits if e["text"] == "upload.station.example"), None)
    port = next((e for e in edits if e["text"] == "14006"), None)
    if box is None or port is None:
        raise FlowFailed(f"no address and port boxes in the upload dialog: {edits}")
    steps.retype(app, box, address)
    steps.retype(app, port, str(station.port))


def button(app, text):
    found = steps.find_button(app.state(), CAPTION, text)
    if found is None:
        raise FlowFailed(f"no button {text} in the upload dialog")
    return found


@flow("upload to a station that floods: the memory stays flat, 取消 then 是 closes the dialog")
def upload_flood(ctx):
    station = Station("flood")
    try:
        app = start_sample(ctx)
        open_upload(app, station)
        app.click(button(app, "开始上传").centre())
        if not wait_for(lambda: station.flood_bytes > (8 << 20), 20):
            raise FlowFailed(f"the station flooded only {station.flood_bytes} bytes")
        most = 0.0
        for i in range(20):  # 3 s more of flooding
            most = max(most, steps.resident_mb(app))
            # The line alternates between the identification going out and the dropped
            # connection's reason, each for about half of a 3 s round: shots less than 1.5 s
            # apart catch both.
            if i % 7 == 0:
                ctx.shot(app, "flooded" if i == 0 else f"flooded-{i // 7 + 1}")
            time.sleep(0.15)
        if most > 300:
            raise FlowFailed(f"kpx grew to {most:.0f} MB under the flood")
        app.click(button(app, "取消").centre())
        box = steps.wait_box(app)
        if "是否结束上传" not in box["text"]:
            raise FlowFailed(f"取消 asked {box['text']!r}")
        steps.answer_box(app, "是")
        answered = time.monotonic()
        app.wait("the upload dialog to close",
                 lambda s: not s.one("window", title=CAPTION), 8.0)
        if time.monotonic() - answered > 8.0:
            raise FlowFailed("the upload dialog stayed up more than 8 s after 是")
        steps.ensure_alive(app, "after the flooded upload")
        app.main_window()
        close_without_saving(app)
    finally:
        station.close()


@flow("upload to a station whose stray replies come at the connect and wait before record 1, "
      "its address typed with blanks around it: every record answered under the station's id")
def upload_stray_reply(ctx):
    source = ctx.copy_sample()
    with open(source, "rb") as f:
        records = struct.unpack_from("<i", f.read(), RECORDS_AT)[0] + 1
    station = Station("early", greet=True)
    try:
        app = start_sample(ctx, path=source)
        open_upload(app, station, address="  127.0.0.1 ")
        app.click(button(app, "开始上传").centre())

        def counted():
            with open(source, "rb") as f:
                data = f.read()
            return struct.unpack_from("<h", data, COUNT_AT)[0] >= records or station.errors

        if not wait_for(counted, 45):
            raise FlowFailed(f"the station answered {len(station.acknowledged)} of {records}")
        ctx.shot(app, "uploaded")
        if station.errors:
            raise FlowFailed(f"the station saw: {station.errors[0]}")
        with open(source, "rb") as f:
            data = f.read()
        test_id = struct.unpack_from("<i", data, ID_AT)[0]
        if test_id != TEST_ID:
            raise FlowFailed(f"the file holds test id {test_id}, not {TEST_ID}")
        if station.acknowledged != list(range(1, records + 1)):
            raise FlowFailed(f"the station answered {station.acknowledged[:5]}...")
        wait_for(lambda: station.ends >= 1, 5)
        app.click(button(app, "取消").centre())
        app.wait("the upload dialog to close", lambda s: not s.one("window", title=CAPTION), 8.0)
        steps.expect_no_box(app, 0.3)
        close_without_saving(app)
    finally:
        station.close()
