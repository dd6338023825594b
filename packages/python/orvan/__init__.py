"""Purple Star (Tu Vi) birth charts from Orvan's engine.

Each call returns the dict ``orvan-cli`` writes as JSON for the same input: cast_chart the
line of ``batch`` ("layers": True adds the layers), birth_moment that of ``birth --batch``,
convert_solar_date that of ``convert --format json``, timeline that of ``timeline --format
json``. A refused input raises OrvanError with its field, value, accepted values and reason.
"""

import gc as _gc
import os as _os

from . import _orvan

__all__ = ["OrvanError", "cast_chart", "cast_many", "birth_moment", "convert_solar_date", "timeline"]


class OrvanError(ValueError):
    """A refused input: which field, the value as given, what it accepts, and why."""

    def __init__(self, field, value, accepted, reason):
        super().__init__(reason)
        self.field = field
        self.value = value
        self.accepted = accepted
        self.reason = reason


_orvan._set_error_type(OrvanError)
_engine = _orvan.Engine(_os.path.join(_os.path.dirname(_os.path.abspath(__file__)), "data"))


def _loads(text):
    # json, with the re it imports, on first use: it was most of the import's time.
    import json

    return json.loads(text)


def _line(value, what):
    if isinstance(value, str):
        return value
    if isinstance(value, dict):
        return _engine.line_of(value)
    raise TypeError(what + ": the input is a batch line, as a dict or its JSON text")


def cast_chart(line, timeline=False):
    """The chart of one batch line (a dict or its JSON text); with "layers": True and
    timeline=True also its "timeline", as batch --timeline writes it."""
    return _loads(_engine.cast_chart(_line(line, "cast_chart"), timeline))


def cast_many(lines, raise_errors=True):
    """The charts of many batch lines, in order, cast without a Python loop. A refused line
    raises OrvanError, or with raise_errors=False stands in the list as its OrvanError."""
    # The collector would walk the growing list again and again as the charts' dicts come in;
    # nothing here makes a cycle.
    collecting = _gc.isenabled()
    _gc.disable()
    try:
        return _engine.cast_many(lines, raise_errors)
    finally:
        if collecting:
            _gc.enable()


def birth_moment(line):
    """The lunar data of a birth moment: a line of birth keys (date, time, place, ...)."""
    return _loads(_engine.birth_moment(_line(line, "birth_moment")))


def convert_solar_date(day, month, year, calendar="vn"):
    """A solar date (Julian before 1583, Gregorian from 1583) as lunar data; calendar "vn"
    (UTC+7) or "cn" (UTC+8)."""
    return _loads(_engine.convert_solar_date(day, month, year, calendar))


def timeline(line, from_year=None, to_year=None, year_palace=""):
    """Every decade and lunar year of a life: a batch line with "birthYear" or a birth moment."""
    return _loads(_engine.timeline(_line(line, "timeline"), from_year, to_year, year_palace))
