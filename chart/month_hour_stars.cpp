#include "chart/month_hour_stars.h"

namespace orvan {

void PlaceMonthStars(const ChartInput&, ChartSheet&, ChartState&) {}
void PlaceHourStars(const ChartInput&, ChartSheet&, ChartState&) {}
RingPos TaPhuPos(int) { return kNoPos; }
RingPos HuuBatPos(int) { return kNoPos; }
RingPos VanXuongPos(int) { return kNoPos; }
RingPos VanKhucPos(int) { return kNoPos; }

}  // namespace orvan
