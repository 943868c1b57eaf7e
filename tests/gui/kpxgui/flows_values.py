"""Flows of values the program must refuse or keep: the wizard, the add and multiply dialogs, the calibration cells, the open dialog."""

from .flows import flow  # noqa: F401
