"""Flows of the displacement channels: a switch shows what a reopen shows."""

from .flows import flow  # noqa: F401
