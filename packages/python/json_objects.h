#pragma once
// The engine's JSON text as Python objects, as json.loads makes them, for cast_many: the
// charts of many lines share most of their texts (palace lines, star names, keys), so each
// text becomes one str that every chart holds, where json.loads makes a new one each time.

#include <Python.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan::binding {

// The length and three words of the text (its start, middle and end): enough spread for a
// cache whose every hit is checked, at a fixed cost however long the text.
std::uint64_t TextHash(std::string_view text);

// Whether the str `object` holds `text` from code point `at` on (`at` ASCII characters in).
bool StrHolds(PyObject* object, std::string_view text, std::size_t at);
// Whether the str `object` is `text`.
bool SameText(PyObject* object, std::string_view text);

// Strs already made, by their bytes: a slot per hash, the newest text in it, each holding one
// reference. A fixed table: no rehash, and the names of a million people do not stay. The
// hash rules out most other texts before their bytes are compared.
class StrCache {
public:
    explicit StrCache(std::size_t slots) : slots_(slots) {}  // a power of two
    ~StrCache();
    StrCache(const StrCache&) = delete;
    StrCache& operator=(const StrCache&) = delete;

    // A new reference to the str of `text` (UTF-8), nullptr with Python's error set.
    PyObject* Get(std::string_view text);

private:
    struct Slot {
        std::uint64_t hash = 0;
        PyObject* object = nullptr;
    };
    std::vector<Slot> slots_;
};

class JsonObjects {
public:
    JsonObjects() = default;
    ~JsonObjects();
    JsonObjects(const JsonObjects&) = delete;
    JsonObjects& operator=(const JsonObjects&) = delete;

    // A new reference to the value of `text`, a JSON text the engine wrote; nullptr with a
    // Python error set if it is not one.
    PyObject* Parse(std::string_view text);

private:
    PyObject* Value();
    PyObject* Object();
    PyObject* Array();
    PyObject* String();
    PyObject* Number();
    PyObject* Fail(const char* what);
    void SkipSpace();
    void DropFrom(std::size_t base);

    StrCache texts_{1 << 13};
    std::vector<PyObject*> stack_;  // the items of the objects and arrays being read, each owned
    std::string scratch_;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
};

}  // namespace orvan::binding
