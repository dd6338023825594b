#include "store/person_lines.h"

#include <nlohmann/json.hpp>

namespace orvan::store {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

std::string KeyReason(std::string_view key, std::string_view what) {
    std::string reason = "value of \"";
    reason += key;
    reason += "\" ";
    reason += what;
    return reason;
}

// One key of the object into the person; false with the reason when it does not fit.
bool ReadKey(const std::string& key, const Json& value, Person& person, std::string& reason) {
    for (const TextField& f : kTextFields) {
        if (f.key != key) continue;
        if (!value.is_string()) return reason = KeyReason(key, "is not a string"), false;
        person.*f.field = value.get<std::string>();
        return true;
    }
    for (const NumberField& f : kNumberFields) {
        if (f.key != key) continue;
        if (!value.is_number()) return reason = KeyReason(key, "is not a number"), false;
        person.*f.field = value.get<double>();
        return true;
    }
    if (key == "id") {
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() == 0 ||
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return reason = KeyReason(key, "is not a positive whole number"), false;
        person.id = value.get<PersonId>();
        return true;
    }
    if (key == "tags") {
        if (!value.is_array()) return reason = KeyReason(key, "is not an array of strings"), false;
        for (const Json& tag : value) {
            if (!tag.is_string()) return reason = KeyReason(key, "is not an array of strings"), false;
            person.tags.push_back(tag.get<std::string>());
        }
        return true;
    }
    reason = "unknown key " + Json(key).dump();
    return false;
}

}  // namespace

bool ParsePersonLine(std::string_view line, Person& person, std::string& reason) {
    person = Person{};
    Json object;
    try {
        object = Json::parse(line);
    } catch (const Json::parse_error& e) {
        const bool badUtf8 = std::string_view(e.what()).find("UTF-8") != std::string_view::npos;
        reason = badUtf8 ? "invalid UTF-8" : "invalid JSON";
        reason += " at column " + std::to_string(e.byte);
        return false;
    } catch (const Json::exception&) {
        // A number past what a double holds ("1E5807") is no syntax error but still no value.
        reason = "invalid JSON: a number out of range";
        return false;
    }
    if (!object.is_object()) return reason = "not a JSON object", false;
    for (const auto& [key, value] : object.items())
        if (!ReadKey(key, value, person, reason)) return false;
    reason = CheckPerson(person);
    if (reason.empty()) reason = CheckPersonLine(person);
    return reason.empty();
}

void AppendPersonLine(std::string& out, const Person& person) {
    OrderedJson object = OrderedJson::object();
    if (person.id != 0) object["id"] = person.id;
    for (const TextField& f : kTextFields)
        if (!(person.*f.field).empty()) object[f.key] = person.*f.field;
    for (const NumberField& f : kNumberFields)
        if (person.*f.field) object[f.key] = *(person.*f.field);
    if (!person.tags.empty()) object["tags"] = person.tags;
    // A person from the book is checked UTF-8; replacing keeps a stray byte from throwing.
    out += object.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace orvan::store

namespace orvan::store {

std::string CheckPersonLine(const Person& person) {
    std::string line;
    AppendPersonLine(line, person);
    if (line.size() <= kMaxPersonLineBytes) return {};
    return "the person's line would be " + std::to_string(line.size()) + " bytes, past the " +
           std::to_string(kMaxPersonLineBytes) + " an import reads (notes and names are written escaped)";
}

}  // namespace orvan::store
