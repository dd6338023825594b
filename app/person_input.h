#pragma once
// The one place where a person of the book meets the window's inputs: which Person field
// each input shows and is saved into. The window's controls never touch a Person.

#include <optional>
#include <string>

#include "app/data_exchange.h"
#include "birth/birth_words.h"
#include "chart/chart_sheet.h"
#include "store/person.h"

namespace orvan {

// What the window's inputs hold of a person.
struct PersonInput {
    ChartInput chart;  // name, sex, the lunar data and hour; the solar day, month and year
    // The rest of the birth moment (time, place, coordinates, zone, offset, the four options)
    // as its controls show it. Empty while the window has no such controls: a save then keeps
    // what the book holds for those fields. Its `date` is not read: the solar date is `chart`'s.
    std::optional<BirthTexts> birth;
};

// The inputs that show `person`; `birth` is always filled. Without a solar date (or with
// one that is not YYYY-MM-DD) the solar fields show the window's start values 1, 1, 0.
PersonInput InputOf(const store::Person& person);

// Writes the inputs into `person`. Its id, notes, tags and time stamps stay as they are,
// and so do the birth-moment fields when `input.birth` is empty.
void FillPerson(const PersonInput& input, store::Person& person);

// The solar date of the solar fields as "YYYY-MM-DD"; empty for year 0, the window's start
// value, which no birth has.
std::string SolarDateText(const ChartInput& input);

}  // namespace orvan
