"""Flows of saving: a refused form value, a file changed by another program, stale temporaries."""

from .flows import flow  # noqa: F401
