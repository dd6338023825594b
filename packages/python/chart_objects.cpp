// The chart's objects from its sheet, in the JSON writer's keys and order: "result",
// "message" (Rejected only), the three centre texts, "lifePalacePos", then "smallLimits" and
// "palaces" keyed by branch name in ring order from Dan.

#include "packages/python/chart_objects.h"

#include <link.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "chart/vocabulary.h"
#include "packages/python/json_objects.h"

namespace orvan::binding {

namespace {

PyObject* Interned(std::string_view text) {
    PyObject* made = PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    if (made != nullptr) PyUnicode_InternInPlace(&made);
    return made;
}

// Sets `value` under `key` and gives up the reference to `value`; false with the error set.
bool Put(PyObject* dict, PyObject* key, PyObject* value) {
    if (value == nullptr) return false;
    const int failed = PyDict_SetItem(dict, key, value);
    Py_DECREF(value);
    return failed == 0;
}

// A full mix of the address and the spaces: table texts lie close together, and a product
// alone would leave the slot's low bits to the address's low bits.
std::uint64_t LineHash(const PalaceLine& line) {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(line.text.data()) ^
                      (std::uint64_t{line.lead} << 48 | std::uint64_t{line.trail} << 56);
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// The read-only segments of the loaded object that holds `inside`.
struct SegmentSearch {
    std::uintptr_t inside = 0;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>>& readOnly;
};

int FindSegments(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<SegmentSearch*>(data);
    bool holds = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        const std::uintptr_t begin = info->dlpi_addr + h.p_vaddr;
        if (h.p_type == PT_LOAD && search.inside >= begin && search.inside < begin + h.p_memsz) holds = true;
    }
    if (!holds) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD || (h.p_flags & PF_W) != 0) continue;
        const std::uintptr_t begin = info->dlpi_addr + h.p_vaddr;
        search.readOnly.emplace_back(begin, begin + h.p_memsz);
    }
    return 1;
}

// A dict of `keys` (none null) with None for every value; nullptr with the error set.
PyObject* Shape(std::initializer_list<PyObject*> keys) {
    PyObject* dict = PyDict_New();
    for (PyObject* key : keys)
        if (dict != nullptr && PyDict_SetItem(dict, key, Py_None) != 0) Py_CLEAR(dict);
    return dict;
}

}  // namespace

ChartObjects::ChartObjects() {
    SegmentSearch search{reinterpret_cast<std::uintptr_t>(kRejectedMessage.data()), readOnly_};
    dl_iterate_phdr(FindSegments, &search);

    result_ = Interned("result");
    message_ = Interned("message");
    yinYangLabel_ = Interned("yinYangLabel");
    destinyElement_ = Interned("destinyElement");
    bureau_ = Interned("bureau");
    lifePalacePos_ = Interned("lifePalacePos");
    smallLimits_ = Interned("smallLimits");
    palaces_ = Interned("palaces");
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos)
        branches_[static_cast<std::size_t>(pos - 1)] = Interned(Name(BranchAt(pos)));
    accepted_ = Interned("Accepted");
    rejected_ = Interned("Rejected");
    rejectedMessage_ = Interned(kRejectedMessage);
    ready_ = true;
    for (PyObject* key : branches_) ready_ = ready_ && key != nullptr;
    for (PyObject* key : {result_, message_, yinYangLabel_, destinyElement_, bureau_, lifePalacePos_, smallLimits_,
                          palaces_, accepted_, rejected_, rejectedMessage_})
        ready_ = ready_ && key != nullptr;
    if (ready_) {
        acceptedShape_ = Shape({result_, yinYangLabel_, destinyElement_, bureau_, lifePalacePos_, smallLimits_, palaces_});
        rejectedShape_ =
            Shape({result_, message_, yinYangLabel_, destinyElement_, bureau_, lifePalacePos_, smallLimits_, palaces_});
        branchShape_ = Shape({branches_[0], branches_[1], branches_[2], branches_[3], branches_[4], branches_[5],
                              branches_[6], branches_[7], branches_[8], branches_[9], branches_[10], branches_[11]});
        ready_ = acceptedShape_ != nullptr && rejectedShape_ != nullptr && branchShape_ != nullptr;
    }
    if (!ready_) PyErr_Clear();  // a key Python could not make: Make says so, each time
}

ChartObjects::~ChartObjects() {
    for (LineSlot& slot : lines_) Py_XDECREF(slot.object);
    for (PyObject* key : branches_) Py_XDECREF(key);
    for (PyObject* key : {result_, message_, yinYangLabel_, destinyElement_, bureau_, lifePalacePos_, smallLimits_,
                          palaces_, accepted_, rejected_, rejectedMessage_, acceptedShape_, rejectedShape_, branchShape_})
        Py_XDECREF(key);
}

bool ChartObjects::Covers(const cast::Cast& chart) {
    return !chart.hasLayers && !chart.school.named && !chart.compare;
}

PyObject* ChartObjects::Text(std::string_view text) {
    return texts_.Get(text);
}

bool ChartObjects::Fixed(std::string_view text) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    for (const auto& [first, end] : readOnly_)
        if (begin >= first && begin + text.size() <= end) return true;
    return false;
}

// A line may sit in any of kLineWays slots from its hash's; a new one takes the first free of
// them, or the first, so a run of other texts (names) never holds more than a few slots' worth.
PyObject* ChartObjects::Line(const PalaceLine& line) {
    const std::size_t first = LineHash(line) & (kLineSlots - 1);
    LineSlot* free = nullptr;
    for (std::size_t way = 0; way < kLineWays; ++way) {
        LineSlot& slot = lines_[(first + way) & (kLineSlots - 1)];
        if (slot.object == nullptr) {
            if (free == nullptr) free = &slot;
            continue;
        }
        if (slot.text == line.text.data() && slot.size == line.text.size() && slot.lead == line.lead &&
            slot.trail == line.trail && (slot.fixed || StrHolds(slot.object, line.text, line.lead)))
            return Py_NewRef(slot.object);
    }
    LineSlot& slot = free != nullptr ? *free : lines_[first];
    const std::string padded = line.Render();
    PyObject* made = PyUnicode_DecodeUTF8(padded.data(), static_cast<Py_ssize_t>(padded.size()), "strict");
    if (made == nullptr) return nullptr;
    Py_XDECREF(slot.object);
    slot = LineSlot{line.text.data(), static_cast<std::uint32_t>(line.text.size()), line.lead, line.trail,
                    Fixed(line.text), Py_NewRef(made)};
    return made;
}

PyObject* ChartObjects::SmallLimits(const ChartSheet& sheet) {
    PyObject* dict = PyDict_Copy(branchShape_);
    if (dict == nullptr) return nullptr;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        if (!Put(dict, branches_[static_cast<std::size_t>(pos - 1)], Text(sheet.SmallLimit(pos))))
            return Py_DECREF(dict), nullptr;
    }
    return dict;
}

PyObject* ChartObjects::Palaces(const ChartSheet& sheet) {
    PyObject* dict = PyDict_Copy(branchShape_);
    if (dict == nullptr) return nullptr;
    for (RingPos pos = 1; pos <= kPalaceCount; ++pos) {
        const std::span<const PalaceLine> lines = sheet.Palace(pos).Lines();
        PyObject* list = PyList_New(static_cast<Py_ssize_t>(lines.size()));
        if (list == nullptr) return Py_DECREF(dict), nullptr;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            PyObject* text = Line(lines[i]);
            if (text == nullptr) return Py_DECREF(list), Py_DECREF(dict), nullptr;
            PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), text);
        }
        if (!Put(dict, branches_[static_cast<std::size_t>(pos - 1)], list)) return Py_DECREF(dict), nullptr;
    }
    return dict;
}

PyObject* ChartObjects::Make(const cast::Cast& chart) {
    if (!ready_) return PyErr_NoMemory();
    const ChartSheet& sheet = chart.sheet;
    const bool rejected = chart.result == ChartResult::Rejected;
    PyObject* dict = PyDict_Copy(rejected ? rejectedShape_ : acceptedShape_);
    if (dict == nullptr) return nullptr;
    const bool made = Put(dict, result_, Py_NewRef(rejected ? rejected_ : accepted_)) &&
                      (!rejected || Put(dict, message_, Py_NewRef(rejectedMessage_))) &&
                      Put(dict, yinYangLabel_, Text(sheet.yinYangLabel)) &&
                      Put(dict, destinyElement_, Text(sheet.destinyElement)) && Put(dict, bureau_, Text(sheet.bureau)) &&
                      Put(dict, lifePalacePos_, PyLong_FromLong(sheet.lifePalacePos)) &&
                      Put(dict, smallLimits_, SmallLimits(sheet)) && Put(dict, palaces_, Palaces(sheet));
    if (!made) return Py_DECREF(dict), nullptr;
    return dict;
}

}  // namespace orvan::binding
