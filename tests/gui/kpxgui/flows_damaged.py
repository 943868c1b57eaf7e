"""Flows of damaged files: they open with a message, and the window still answers."""

from .flows import flow  # noqa: F401
