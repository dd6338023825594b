// The compiled-in place rows are the place table's: regenerating them from data/places.tsv
// gives the committed file byte for byte, and a broken row is refused with its line.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tools/place_rows.h"

namespace {

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlaceRows, CommittedRowsMatchTheTable) {
    const std::string tsv = ReadText(ORVAN_SOURCE_DIR "/data/places.tsv");
    ASSERT_FALSE(tsv.empty());
    EXPECT_EQ(orvan::datagen::PlaceRowsSource(tsv), ReadText(ORVAN_SOURCE_DIR "/birth/place_rows.inc"))
        << "run: cmake --build build --target place_rows";
}

TEST(PlaceRows, RefusesRowsThatDoNotFit) {
    const std::string header =
        "name\tascii_name\taliases\tkind\tcountry\tlatitude\tlongitude\tzone\tregion\tsources\tnotes\n";
    const std::string good = "Huế\tHue\t\ttown\tVN\t16.4619\t107.5955\tAsia/Ho_Chi_Minh\tSouth\ts\tn\n";
    EXPECT_NO_THROW(orvan::datagen::PlaceRowsSource(header + good));
    for (const std::string bad : {
             "Huế\tHue\t\tvillage\tVN\t16.4619\t107.5955\tAsia/Ho_Chi_Minh\tSouth\ts\tn\n",
             "Huế\tHue\t\ttown\tVN\t96.4619\t107.5955\tAsia/Ho_Chi_Minh\tSouth\ts\tn\n",
             "Huế\tHue\t\ttown\tVN\t16.4619\t107.5955\tAsia/Ho_Chi_Minh\tCentral\ts\tn\n",
             "Huế\tHue\t\ttown\tVN\t16.4619\t107.5955\tAsia/Ho_Chi_Minh\tSouth\ts\n",
             "Hu\"ế\tHue\t\ttown\tVN\t16.4619\t107.5955\tAsia/Ho_Chi_Minh\tSouth\ts\tn\n",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(orvan::datagen::PlaceRowsSource(header + good + bad), std::runtime_error);
    }
    EXPECT_THROW(orvan::datagen::PlaceRowsSource(good), std::runtime_error);  // no header
}

}  // namespace
