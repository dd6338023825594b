#pragma once
// A chart without the layers made into Python objects straight from the engine's sheet, for
// cast_many: the dict json.loads makes of the chart's JSON text, without writing the text and
// reading it back. A palace line is one str shared by every chart that has it (str is
// immutable); each chart gets its own dicts and lists.

#include <Python.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "cast/cast.h"
#include "packages/python/json_objects.h"

namespace orvan::binding {

class ChartObjects {
public:
    // Makes the keys; if Python cannot, every Make fails with its error.
    ChartObjects();
    ~ChartObjects();
    ChartObjects(const ChartObjects&) = delete;
    ChartObjects& operator=(const ChartObjects&) = delete;

    // Whether Make writes this cast as the chart's JSON writer does: no layers, no school
    // named and none compared. The others go through the JSON text.
    static bool Covers(const cast::Cast& chart);

    // A new reference to the chart's dict; nullptr with a Python error set.
    PyObject* Make(const cast::Cast& chart);

private:
    PyObject* Text(std::string_view text);
    PyObject* Line(const PalaceLine& line);
    PyObject* Palaces(const ChartSheet& sheet);
    PyObject* SmallLimits(const ChartSheet& sheet);

    // Padded lines by where their table text lies and their spaces. A text in the module's
    // read-only memory (a table's literal) cannot change under its address; any other hit is
    // checked against the str's own bytes.
    struct LineSlot {
        const char* text = nullptr;
        std::uint32_t size = 0;
        std::uint8_t lead = 0;
        std::uint8_t trail = 0;
        bool fixed = false;
        PyObject* object = nullptr;
    };
    bool Fixed(std::string_view text) const;
    static constexpr std::size_t kLineSlots = 1 << 12;
    static constexpr std::size_t kLineWays = 4;
    StrCache texts_{1 << 10};
    std::vector<LineSlot> lines_ = std::vector<LineSlot>(kLineSlots);
    // The module's segments mapped without write access, as [begin, end) addresses.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> readOnly_;
    bool ready_ = false;  // every key below was made

    // The keys, made once and interned, as the JSON writer orders them.
    PyObject* result_ = nullptr;
    PyObject* message_ = nullptr;
    PyObject* yinYangLabel_ = nullptr;
    PyObject* destinyElement_ = nullptr;
    PyObject* bureau_ = nullptr;
    PyObject* lifePalacePos_ = nullptr;
    PyObject* smallLimits_ = nullptr;
    PyObject* palaces_ = nullptr;
    std::array<PyObject*, kPalaceCount> branches_{};  // ring order from Dan
    PyObject* accepted_ = nullptr;
    PyObject* rejected_ = nullptr;
    PyObject* rejectedMessage_ = nullptr;
    // Each dict's keys in order with None for values: a copy is one allocation of the final
    // size in the compact form for str keys, its values then replaced.
    PyObject* acceptedShape_ = nullptr;
    PyObject* rejectedShape_ = nullptr;
    PyObject* branchShape_ = nullptr;
};

}  // namespace orvan::binding
