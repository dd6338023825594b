// A JSON reader to Python objects, for texts the engine writes: objects, arrays, strings
// (with the escapes AppendJsonString writes, and any other), integers, true, false, null.

#include "packages/python/json_objects.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orvan::binding {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::uint64_t TextHash(std::string_view text) {
    std::uint64_t h = text.size() * 0x9E3779B97F4A7C15ull;
    if (text.size() >= 8) {
        for (const std::size_t at : {std::size_t{0}, (text.size() - 8) / 2, text.size() - 8}) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        }
    } else {
        for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    // A product's low bits come from the text's low bits alone; the slot is chosen by them.
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// Compared in the object itself where it can be: the engine's texts are ASCII (VIQR), whose
// bytes a compact str keeps right after its header. ASCII characters before `at` are as
// many bytes in UTF-8.
bool StrHolds(PyObject* object, std::string_view text, std::size_t at) {
    if (PyUnicode_IS_COMPACT_ASCII(object)) {
        return static_cast<std::size_t>(PyUnicode_GET_LENGTH(object)) >= at + text.size() &&
               std::memcmp(PyUnicode_1BYTE_DATA(object) + at, text.data(), text.size()) == 0;
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    return utf8 != nullptr && static_cast<std::size_t>(size) >= at + text.size() &&
           std::memcmp(utf8 + at, text.data(), text.size()) == 0;
}

bool SameText(PyObject* object, std::string_view text) {
    if (PyUnicode_IS_COMPACT_ASCII(object)) {
        return static_cast<std::size_t>(PyUnicode_GET_LENGTH(object)) == text.size() &&
               std::memcmp(PyUnicode_1BYTE_DATA(object), text.data(), text.size()) == 0;
    }
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    return utf8 != nullptr && std::string_view(utf8, static_cast<std::size_t>(size)) == text;
}

StrCache::~StrCache() {
    for (Slot& slot : slots_) Py_XDECREF(slot.object);
}

PyObject* StrCache::Get(std::string_view text) {
    const std::uint64_t hash = TextHash(text);
    Slot& slot = slots_[hash & (slots_.size() - 1)];
    if (slot.hash == hash && slot.object != nullptr && SameText(slot.object, text)) return Py_NewRef(slot.object);
    PyObject* made = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict");
    if (made == nullptr) return nullptr;
    Py_XDECREF(slot.object);
    slot.hash = hash;
    slot.object = Py_NewRef(made);
    return made;
}

JsonObjects::~JsonObjects() = default;

PyObject* JsonObjects::Parse(std::string_view text) {
    p_ = text.data();
    end_ = text.data() + text.size();
    PyObject* value = Value();
    SkipSpace();
    if (value != nullptr && p_ != end_) {
        Py_DECREF(value);
        return Fail("text after the JSON value");
    }
    return value;
}

PyObject* JsonObjects::Fail(const char* what) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, what);
    return nullptr;
}

void JsonObjects::SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
}

PyObject* JsonObjects::Value() {
    SkipSpace();
    if (p_ == end_) return Fail("the JSON text ends early");
    switch (*p_) {
    case '{': return Object();
    case '[': return Array();
    case '"': return String();
    case 't':
        if (end_ - p_ >= 4 && std::string_view(p_, 4) == "true") return p_ += 4, Py_NewRef(Py_True);
        return Fail("not a JSON value");
    case 'f':
        if (end_ - p_ >= 5 && std::string_view(p_, 5) == "false") return p_ += 5, Py_NewRef(Py_False);
        return Fail("not a JSON value");
    case 'n':
        if (end_ - p_ >= 4 && std::string_view(p_, 4) == "null") return p_ += 4, Py_NewRef(Py_None);
        return Fail("not a JSON value");
    default: return Number();
    }
}

// Objects and arrays gather their items on one stack shared by every depth, then make the
// dict or list once they are all read: no list regrows.
void JsonObjects::DropFrom(std::size_t base) {
    for (std::size_t i = base; i < stack_.size(); ++i) Py_DECREF(stack_[i]);
    stack_.resize(base);
}

PyObject* JsonObjects::Object() {
    ++p_;  // '{'
    const std::size_t base = stack_.size();
    SkipSpace();
    if (p_ != end_ && *p_ == '}') return ++p_, PyDict_New();
    while (true) {
        SkipSpace();
        if (p_ == end_ || *p_ != '"') return DropFrom(base), Fail("a JSON key is not a string");
        PyObject* key = String();
        if (key == nullptr) return DropFrom(base), nullptr;
        stack_.push_back(key);
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return DropFrom(base), Fail("no ':' after a JSON key");
        ++p_;
        PyObject* value = Value();
        if (value == nullptr) return DropFrom(base), nullptr;
        stack_.push_back(value);
        SkipSpace();
        if (p_ != end_ && *p_ == ',') {
            ++p_;
            continue;
        }
        if (p_ != end_ && *p_ == '}') break;
        return DropFrom(base), Fail("no ',' or '}' in a JSON object");
    }
    ++p_;
    // Grown from empty, as json.loads's are: a presized dict takes the general form, a
    // third larger than the compact one for str keys.
    PyObject* dict = PyDict_New();
    if (dict == nullptr) return DropFrom(base), nullptr;
    for (std::size_t i = base; i < stack_.size(); i += 2) {
        if (PyDict_SetItem(dict, stack_[i], stack_[i + 1]) != 0) return Py_DECREF(dict), DropFrom(base), nullptr;
    }
    DropFrom(base);
    return dict;
}

PyObject* JsonObjects::Array() {
    ++p_;  // '['
    const std::size_t base = stack_.size();
    SkipSpace();
    if (p_ != end_ && *p_ == ']') return ++p_, PyList_New(0);
    while (true) {
        PyObject* value = Value();
        if (value == nullptr) return DropFrom(base), nullptr;
        stack_.push_back(value);
        SkipSpace();
        if (p_ != end_ && *p_ == ',') {
            ++p_;
            continue;
        }
        if (p_ != end_ && *p_ == ']') break;
        return DropFrom(base), Fail("no ',' or ']' in a JSON array");
    }
    ++p_;
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(stack_.size() - base));
    if (list == nullptr) return DropFrom(base), nullptr;
    // The list takes the stack's references.
    for (std::size_t i = base; i < stack_.size(); ++i) PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i - base), stack_[i]);
    stack_.resize(base);
    return list;
}

PyObject* JsonObjects::String() {
    ++p_;  // '"'
    const char* start = p_;
    const void* quote = std::memchr(p_, '"', static_cast<std::size_t>(end_ - p_));
    if (quote == nullptr) return Fail("a JSON string does not end");
    const char* close = static_cast<const char*>(quote);
    const void* escape = std::memchr(p_, '\\', static_cast<std::size_t>(close - p_));
    if (escape == nullptr) {
        const std::string_view text(start, static_cast<std::size_t>(close - start));
        p_ = close + 1;
        return texts_.Get(text);
    }
    p_ = static_cast<const char*>(escape);
    // With escapes: decoded here, not kept (the engine escapes only quotes, backslashes and
    // control characters, which are rare in its texts).
    scratch_.assign(start, p_);
    while (p_ != end_ && *p_ != '"') {
        if (*p_ != '\\') {
            scratch_ += *p_++;
            continue;
        }
        if (++p_ == end_) break;
        const char c = *p_++;
        switch (c) {
        case '"': scratch_ += '"'; break;
        case '\\': scratch_ += '\\'; break;
        case '/': scratch_ += '/'; break;
        case 'b': scratch_ += '\b'; break;
        case 'f': scratch_ += '\f'; break;
        case 'n': scratch_ += '\n'; break;
        case 'r': scratch_ += '\r'; break;
        case 't': scratch_ += '\t'; break;
        case 'u': {
            auto hex4 = [this](unsigned& code) {
                if (end_ - p_ < 4) return false;
                code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int d = HexDigit(*p_++);
                    if (d < 0) return false;
                    code = code * 16 + static_cast<unsigned>(d);
                }
                return true;
            };
            unsigned code = 0;
            if (!hex4(code)) return Fail("a bad \\u escape in a JSON string");
            if (code >= 0xD800 && code < 0xDC00 && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
                const char* back = p_;
                p_ += 2;
                unsigned low = 0;
                if (hex4(low) && low >= 0xDC00 && low < 0xE000) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                else p_ = back;
            }
            // The engine writes valid UTF-8 only, so never half a pair.
            if (code >= 0xD800 && code < 0xE000) return Fail("a lone surrogate in a JSON string");
            AppendUtf8(scratch_, code);
            break;
        }
        default: return Fail("a bad escape in a JSON string");
        }
    }
    if (p_ == end_) return Fail("a JSON string does not end");
    ++p_;
    return PyUnicode_DecodeUTF8(scratch_.data(), static_cast<Py_ssize_t>(scratch_.size()), "strict");
}

PyObject* JsonObjects::Number() {
    const char* start = p_;
    bool integer = true;
    if (p_ != end_ && *p_ == '-') ++p_;
    while (p_ != end_ && ((*p_ >= '0' && *p_ <= '9') || *p_ == '.' || *p_ == 'e' || *p_ == 'E' || *p_ == '+' || *p_ == '-')) {
        if (*p_ == '.' || *p_ == 'e' || *p_ == 'E') integer = false;
        ++p_;
    }
    if (p_ == start) return Fail("not a JSON value");
    // Up to 18 digits fit a long long; PyLong_FromLongLong hands out the cached small ints.
    const char* digits = start + (*start == '-' ? 1 : 0);
    if (integer && p_ - digits >= 1 && p_ - digits <= 18) {
        long long value = 0;
        for (const char* d = digits; d != p_; ++d) {
            if (*d < '0' || *d > '9') return Fail("not a JSON number");
            value = value * 10 + (*d - '0');
        }
        return PyLong_FromLongLong(*start == '-' ? -value : value);
    }
    scratch_.assign(start, p_);
    if (integer) return PyLong_FromString(scratch_.c_str(), nullptr, 10);
    const double value = std::strtod(scratch_.c_str(), nullptr);
    return PyFloat_FromDouble(value);
}

}  // namespace orvan::binding
