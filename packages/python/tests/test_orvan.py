"""The module answers the test lines as orvan-cli does: each chart the dict `batch --layers`
writes, each refusal an OrvanError with the command's reason; the same for the birth
moments, the conversions and a timeline. ORVAN_EXPECTED names the folder make_expected.sh
filled; ORVAN_LINES the test lines."""

import datetime
import json
import os
import re

import pytest

import orvan

EXPECTED = os.environ["ORVAN_EXPECTED"]


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line for line in f.read().split("\n") if line != ""]


def expected(name):
    return [json.loads(line) for line in read_lines(os.path.join(EXPECTED, name))]


def line_reason(error):
    return re.sub(r"^line \d+: ", "", error)


def input_of(line, index):
    """The line as a dict where it parses as one (with the layers' options added), else as its
    text; every other dict line goes in as text, so both ways are tried."""
    try:
        value = json.loads(line)
    except ValueError:
        return line
    if not isinstance(value, dict):
        return line
    if index % 2 == 0:
        return {"layers": True, "viewingYear": 2026, **value}
    rest = line[1:].lstrip()
    return '{"layers":true,"viewingYear":2026' + ("" if rest.startswith("}") else ",") + rest


LINES = read_lines(os.environ["ORVAN_LINES"])
CHARTS = expected("charts.jsonl")


def test_the_lines_are_all_there():
    assert len(LINES) == 200 and len(CHARTS) == 200


@pytest.mark.parametrize("index", range(200))
def test_cast_chart_answers_as_batch_layers(index):
    want = CHARTS[index]
    given = input_of(LINES[index], index)
    if "error" in want:
        with pytest.raises(orvan.OrvanError) as refused:
            orvan.cast_chart(given)
        assert refused.value.reason == line_reason(want["error"])
        assert str(refused.value) == refused.value.reason
    else:
        assert orvan.cast_chart(given) == want


def test_cast_many_answers_as_batch_without_layers():
    lines = [line for line in LINES if not line.startswith("{}") and line.startswith("{")]
    dicts = []
    for line in lines:
        try:
            dicts.append(json.loads(line))
        except ValueError:
            pass
    charts = orvan.cast_many(dicts, raise_errors=False)
    assert len(charts) == len(dicts)
    for given, chart in zip(dicts, charts):
        single = None
        try:
            single = orvan.cast_chart(given)
        except orvan.OrvanError as e:
            assert isinstance(chart, orvan.OrvanError) and chart.reason == e.reason
            continue
        assert chart == single
    assert "layers" not in orvan.cast_many([{"lunarDay": "3"}])[0]
    # The layers bring the deepest nesting and most of the numbers the reader meets.
    layered = [dict(given, layers=True) for given in dicts[:40]]
    for given, chart in zip(layered, orvan.cast_many(layered, raise_errors=False)):
        if not isinstance(chart, orvan.OrvanError):
            assert chart == orvan.cast_chart(given)
    # A plain chart is made from the sheet, one with a school by the JSON text: both in one
    # list, with a rejected year and its message, the same lines twice for the shared texts.
    base = {"sex": "Nu", "lunarDay": "9", "lunarMonth": "11", "yearStem": "At", "yearBranch": "Suu", "hour": "Ngo"}
    mixed = [base, dict(base, yearBranch="Ti"), dict(base, school="cn"), dict(base, compare="zhongzhou"),
             dict(base, hoaLinh="opposite"), dict(base, name="Tra^`n Thi. B")] * 2
    for given, chart in zip(mixed, orvan.cast_many(mixed)):
        single = orvan.cast_chart(given)
        assert chart == single and list(chart) == list(single)
    with pytest.raises(orvan.OrvanError):
        orvan.cast_many(iter([{"lunarDay": "3"}, {"lunarDay": "31"}]))
    with pytest.raises(TypeError):
        orvan.cast_many([42])


def test_cast_chart_with_the_timeline_answers_as_batch_timeline():
    inputs = read_lines(os.path.join(EXPECTED, "with-timeline-in.jsonl"))
    wanted = expected("with-timeline.jsonl")
    assert len(inputs) == len(wanted)
    for line, want in zip(inputs, wanted):
        assert orvan.cast_chart({**json.loads(line), "layers": True, "viewingYear": 2026}, timeline=True) == want
    with pytest.raises(orvan.OrvanError) as refused:
        orvan.cast_chart({"lunarDay": "5"}, timeline=True)
    assert refused.value.field == "timeline"


def test_a_refusal_names_its_field_value_and_what_it_accepts():
    with pytest.raises(orvan.OrvanError) as refused:
        orvan.cast_chart({"lunarDay": "31"})
    e = refused.value
    assert (e.field, e.value, e.accepted) == ("lunarDay", "31", "a number from 1 to 30")
    assert isinstance(e, ValueError)
    # Without a viewing year, the layers read the current one, as the command's default.
    year = orvan.cast_chart({"lunarDay": "3", "layers": True})["layers"]["viewingYear"]["year"]
    assert year in (datetime.datetime.now(datetime.timezone.utc).year, datetime.date.today().year)
    with pytest.raises(TypeError):
        orvan.cast_chart(42)


def test_birth_moment_answers_as_birth_batch():
    inputs = read_lines(os.path.join(EXPECTED, "births-in.jsonl"))
    for line, want in zip(inputs, expected("births.jsonl")):
        if "error" in want:
            with pytest.raises(orvan.OrvanError) as refused:
                orvan.birth_moment(line)
            assert refused.value.reason == line_reason(want["error"])
        else:
            assert orvan.birth_moment(json.loads(line)) == want


def test_convert_solar_date_answers_as_convert():
    inputs = [json.loads(line) for line in read_lines(os.path.join(EXPECTED, "converts-in.jsonl"))]
    for date, want in zip(inputs, expected("converts.jsonl")):
        args = (date["solarDay"], date["solarMonth"], date["solarYear"])
        if "error" in want:
            with pytest.raises(orvan.OrvanError) as refused:
                orvan.convert_solar_date(*args)
            assert want["error"].endswith(refused.value.reason) and refused.value.field == "day"
        else:
            assert orvan.convert_solar_date(*args) == want
    assert orvan.convert_solar_date(10, 4, 2023, calendar="cn")["yearBranch"] == "Mao"
    with pytest.raises(orvan.OrvanError):
        orvan.convert_solar_date(1, 1, 2000, calendar="moon")


def test_timeline_answers_as_the_timeline_command():
    [want] = expected("timeline.json")
    line = {"lunarDay": "5", "lunarMonth": "3", "yearStem": "Canh", "yearBranch": "Ngo", "hour": "Ti", "sex": "Nu",
            "birthYear": 1990}
    assert orvan.timeline(line, 2020, 2030) == want
    assert len(orvan.timeline(line)["years"]) == 100
    with pytest.raises(orvan.OrvanError) as refused:
        orvan.timeline({"lunarDay": "5"})
    assert refused.value.field == "birthYear"
    with pytest.raises(orvan.OrvanError):
        orvan.timeline(line, year_palace="moon")


def test_the_data_files_are_inside_the_package():
    here = os.path.dirname(orvan.__file__)
    for name in ("date.dat", "date-utc8.dat"):
        assert os.path.getsize(os.path.join(here, "data", name)) > 0
    assert os.path.exists(os.path.join(here, "__init__.pyi"))
