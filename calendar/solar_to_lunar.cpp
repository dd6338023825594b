#include "calendar/solar_to_lunar.h"

namespace orvan {
void ConvertSolarToLunar(ChartInput&, const ReportFn&, const std::filesystem::path&) {}
}  // namespace orvan
