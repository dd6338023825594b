#include "chart/major_stars.h"

namespace orvan {

void PlaceEmperor(const ChartInput&, ChartSheet&, ChartState&) {}
void PlaceMajorStars(const ChartInput&, ChartSheet&, ChartState&) {}
RingPos MajorStarPos(MajorStar, RingPos) { return kNoPos; }
int MajorStarRankInPalace(MajorStar, RingPos) { return 0; }

}  // namespace orvan
