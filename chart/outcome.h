#pragma once
// The one shape of an answer that can be refused: a value, or the Refusal that stands in for
// it. A Refusal names what was wrong in words a caller can show as they are (the field, the
// text as given, what the field accepts, one line of reason), so every surface refuses alike.
// Exceptions stay for what cannot happen; failures of the machine (a file, the clock) are
// refusals too, with an empty field.

#include <string>
#include <utility>
#include <variant>

namespace orvan {

struct Refusal {
    std::string field;     // the input key as the caller named it ("lunarDay", "--day"); may be empty
    std::string value;     // the text as given
    std::string accepted;  // what the field accepts ("a number from 1 to 30"); may be empty
    std::string reason;    // one line, ready to show

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

template <class T>
class Outcome {
public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
    Outcome(Refusal refusal) : state_(std::in_place_index<1>, std::move(refusal)) {}  // NOLINT

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only on an ok() outcome.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    // Only on a refused outcome.
    const Refusal& refusal() const { return std::get<1>(state_); }

private:
    std::variant<T, Refusal> state_;
};

// For an answer that carries nothing but "done".
struct Done {};

}  // namespace orvan
