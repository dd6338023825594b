#include "cast/cast_keys.h"

namespace orvan::cast {

const LunarKeyRow* FindLunarKey(std::string_view key) {
    for (const LunarKeyRow& row : kLunarKeys)
        if (row.key == key) return &row;
    return nullptr;
}

const BirthKeyRow* FindBirthKey(std::string_view key) {
    for (const BirthKeyRow& row : kBirthKeys)
        if (row.key == key) return &row;
    return nullptr;
}

const OptionKeyRow* FindOptionKey(std::string_view key) {
    for (const OptionKeyRow& row : kOptionKeys)
        if (row.key == key) return &row;
    return nullptr;
}

bool IsIgnoredKey(std::string_view key) {
    for (const std::string_view ignored : kIgnoredKeys)
        if (ignored == key) return true;
    return false;
}

}  // namespace orvan::cast
