// A person's fields and the window's inputs, side by side. The chart fields are texts on
// both sides; the solar date is three numbers in the window and one text in the book.
#include "app/person_input.h"

#include <charconv>
#include <cstdio>

namespace orvan {

namespace {

using store::Person;

struct ChartLink { std::string Person::* person; std::string ChartInput::* chart; };
// clang-format off
constexpr ChartLink kChartLinks[] = {
    // person              window input
    {&Person::name,       &ChartInput::name      },
    {&Person::sex,        &ChartInput::sex       },
    {&Person::lunarDay,   &ChartInput::lunarDay  },
    {&Person::lunarMonth, &ChartInput::lunarMonth},
    {&Person::yearStem,   &ChartInput::yearStem  },
    {&Person::yearBranch, &ChartInput::yearBranch},
    {&Person::hour,       &ChartInput::hour      },
};

struct BirthLink { std::string Person::* person; std::string BirthTexts::* texts; };
constexpr BirthLink kBirthLinks[] = {
    // person             birth-moment text
    {&Person::time,      &BirthTexts::time     },
    {&Person::place,     &BirthTexts::place    },
    {&Person::zone,      &BirthTexts::zone     },
    {&Person::utcOffset, &BirthTexts::utcOffset},
    {&Person::hourBasis, &BirthTexts::hourBasis},
    {&Person::lateTi,    &BirthTexts::lateTi   },
    {&Person::calendar,  &BirthTexts::calendar },
    {&Person::leap,      &BirthTexts::leap     },
};

struct DegreesLink { std::optional<double> Person::* person; std::string BirthTexts::* texts; };
constexpr DegreesLink kDegreesLinks[] = {
    {&Person::longitude, &BirthTexts::longitude},
    {&Person::latitude,  &BirthTexts::latitude },
};
// clang-format on

// The shortest text that reads back as the same number.
std::string DegreesText(const std::optional<double>& degrees) {
    if (!degrees) return {};
    char text[32];
    const auto [end, ec] = std::to_chars(std::begin(text), std::end(text), *degrees);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// Empty or unreadable text: no coordinate. The birth-moment controls check what is typed.
std::optional<double> DegreesOf(const std::string& text) {
    double degrees = 0;
    if (text.empty() || !ParseDegrees(text, degrees)) return std::nullopt;
    return degrees;
}

}  // namespace

std::string SolarDateText(const ChartInput& input) {
    if (input.solarYear <= 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", input.solarYear, input.solarMonth, input.solarDay);
    return text;
}

PersonInput InputOf(const Person& person) {
    PersonInput input;
    for (const ChartLink& link : kChartLinks) input.chart.*link.chart = person.*link.person;
    int year = 0, month = 0, day = 0;
    if (ParseSolarDate(person.date, year, month, day)) {
        input.chart.solarYear = year;
        input.chart.solarMonth = month;
        input.chart.solarDay = day;
    } else {
        input.chart.solarYear = 0;
        input.chart.solarMonth = 1;
        input.chart.solarDay = 1;
    }
    BirthTexts& birth = input.birth.emplace();
    birth.date = person.date;
    for (const BirthLink& link : kBirthLinks) birth.*link.texts = person.*link.person;
    for (const DegreesLink& link : kDegreesLinks) birth.*link.texts = DegreesText(person.*link.person);
    return input;
}

void FillPerson(const PersonInput& input, Person& person) {
    for (const ChartLink& link : kChartLinks) person.*link.person = input.chart.*link.chart;
    person.date = SolarDateText(input.chart);
    if (!input.birth) return;
    for (const BirthLink& link : kBirthLinks) person.*link.person = (*input.birth).*link.texts;
    for (const DegreesLink& link : kDegreesLinks) person.*link.person = DegreesOf((*input.birth).*link.texts);
}

}  // namespace orvan
