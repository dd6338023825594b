// The Python module's engine (orvan._orvan): the bindings' four calls, each returning the
// command line's JSON text for orvan/__init__.py to parse, or raising the refusal; and
// cast_many, the loop over many lines kept out of Python.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>

#include "cast/chart_json.h"
#include "cast/layers_json.h"
#include "packages/core/engine.h"
#include "packages/python/chart_objects.h"
#include "packages/python/json_objects.h"

namespace py = pybind11;

namespace {

using orvan::Refusal;
using orvan::binding::Engine;

// orvan.OrvanError, set by __init__.py before the first call. Never freed: it would be
// after the interpreter has gone.
py::object& ErrorType() {
    static auto* type = new py::object;
    return *type;
}

[[noreturn]] void Raise(const Refusal& r) {
    py::object error = ErrorType()(r.field, r.value, r.accepted, r.reason);
    PyErr_SetObject(ErrorType().ptr(), error.ptr());
    throw py::error_already_set();
}

std::string Checked(const std::optional<Refusal>& refusal, std::string& out) {
    if (refusal) Raise(*refusal);
    return out;
}

// A str's UTF-8 bytes, kept by the str itself; a str that has none (a lone surrogate) raises.
std::string_view Utf8Of(PyObject* text) {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text, &size);
    if (bytes == nullptr) throw py::error_already_set();
    return {bytes, static_cast<std::size_t>(size)};
}

// A flat dict as a batch line: strings, numbers, booleans and None as JSON writes them;
// anything else through json.dumps, for the line reader to refuse as the command would.
// Straight on the dict: this runs once per line of cast_many. `dumps` is looked up on first
// use, so importing the module does not import json.
void AppendLine(std::string& line, const py::dict& item, py::object& dumps) {
    auto dump = [&dumps](py::handle value) {
        if (!dumps) dumps = py::module_::import("json").attr("dumps");
        return dumps(value).cast<std::string>();
    };
    line = "{";
    Py_ssize_t at = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(item.ptr(), &at, &key, &value)) {
        if (line.size() > 1) line += ',';
        if (!PyUnicode_Check(key)) {
            line = dump(item);
            return;
        }
        orvan::cast::AppendJsonString(line, Utf8Of(key));
        line += ':';
        if (PyUnicode_Check(value)) {
            orvan::cast::AppendJsonString(line, Utf8Of(value));
        } else if (PyBool_Check(value)) {
            line += value == Py_True ? "true" : "false";
        } else {
            // numbers, None, lists: as JSON spells them
            line += dump(value);
        }
    }
    line += '}';
}

class Module {
public:
    explicit Module(const std::string& dataDir) : engine_(dataDir) {}

    std::string CastChart(std::string_view line, bool timeline) {
        return Checked(engine_.CastChart(line, out_, timeline), out_);
    }
    std::string BirthMoment(std::string_view line) { return Checked(engine_.BirthMoment(line, out_), out_); }
    std::string ConvertSolarDate(int day, int month, int year, std::string_view calendar) {
        return Checked(engine_.ConvertSolarDate(day, month, year, calendar, out_), out_);
    }
    std::string Timeline(std::string_view line, std::optional<int> from, std::optional<int> to,
                         const std::string& yearPalace) {
        return Checked(engine_.Timeline(line, {from, to, yearPalace}, out_), out_);
    }

    // Each item (a dict or a line's text) cast and made into objects here; a refused item
    // raises, or with `raise_errors` false stands in the list as its OrvanError.
    py::list CastMany(const py::iterable& items, bool raiseErrors) {
        py::list charts;
        std::string line;
        for (const py::handle item : items) {
            std::string_view text;
            if (PyUnicode_Check(item.ptr())) {
                text = Utf8Of(item.ptr());
            } else if (PyDict_Check(item.ptr())) {
                AppendLine(line, py::reinterpret_borrow<py::dict>(item), dumps_);
                text = line;
            } else {
                throw py::type_error("cast_many: each item is a batch line, as a dict or its JSON text");
            }
            if (const std::optional<Refusal> refusal = engine_.CastOnly(text)) {
                if (raiseErrors) Raise(*refusal);
                charts.append(ErrorType()(refusal->field, refusal->value, refusal->accepted, refusal->reason));
                continue;
            }
            // A plain chart from the sheet itself; one with layers or schools by its JSON text.
            const orvan::cast::Cast& cast = engine_.LastCast();
            PyObject* chart = nullptr;
            if (orvan::binding::ChartObjects::Covers(cast)) {
                chart = charts_.Make(cast);
            } else {
                out_.clear();
                orvan::cast::AppendCastJson(out_, cast);
                chart = objects_.Parse(out_);
            }
            if (chart == nullptr) throw py::error_already_set();
            const int failed = PyList_Append(charts.ptr(), chart);
            Py_DECREF(chart);
            if (failed != 0) throw py::error_already_set();
        }
        return charts;
    }

    std::string LineOf(const py::dict& item) {
        std::string line;
        AppendLine(line, item, dumps_);
        return line;
    }

private:
    Engine engine_;
    std::string out_;
    orvan::binding::JsonObjects objects_;
    orvan::binding::ChartObjects charts_;
    py::object dumps_;  // json.dumps, once a line needs it
};

}  // namespace

PYBIND11_MODULE(_orvan, m) {
    m.doc() = "The Orvan engine; use the orvan package, which wraps it.";
    m.def("_set_error_type", [](py::object type) { ErrorType() = std::move(type); });
    py::class_<Module>(m, "Engine")
        .def(py::init<const std::string&>())
        .def("cast_chart", &Module::CastChart)
        .def("birth_moment", &Module::BirthMoment)
        .def("convert_solar_date", &Module::ConvertSolarDate)
        .def("timeline", &Module::Timeline)
        .def("cast_many", &Module::CastMany, py::arg("items"), py::arg("raise_errors") = true)
        .def("line_of", &Module::LineOf);
}
