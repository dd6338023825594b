#pragma once
// The layers' view of a birth moment: the day and hour pillars come from the time that
// decided the hour, on the day the late-Ti rule gave it, and the age from the lunar year.

#include "birth/birth_moment.h"
#include "reading/layer_input.h"

namespace orvan::reading {

// Fills the solar date and time, the next-day mark, the leap mark and (when not already
// given) the birth year of `extra` from `birth`.
void ApplyBirthMoment(const BirthResult& birth, LayerInput& extra);

}  // namespace orvan::reading
