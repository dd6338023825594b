// The people import line on arbitrary bytes: a line is refused with a reason or read, and a
// line read is written back, within the line limit, as a line that reads to the same person
// and is written alike: the names the check respells are already in the engine's spelling
// the second time. Text ids, as the page's first book wrote them, are taken as no id.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "store/person_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    orvan::store::Person person;
    std::string reason;
    if (!orvan::store::ParsePersonLine(line, person, reason, orvan::store::TextIds::New)) {
        ORVAN_FUZZ_CHECK(!reason.empty());
        return 0;
    }
    std::string written;
    orvan::store::AppendPersonLine(written, person);
    // What the book takes, export writes as a line import reads.
    ORVAN_FUZZ_CHECK(written.size() <= orvan::store::kMaxPersonLineBytes);
    orvan::store::Person again;
    ORVAN_FUZZ_CHECK(orvan::store::ParsePersonLine(written, again, reason));
    ORVAN_FUZZ_CHECK(again == person);
    std::string rewritten;
    orvan::store::AppendPersonLine(rewritten, again);
    ORVAN_FUZZ_CHECK(rewritten == written);
    std::string batchLine;
    orvan::store::AppendBatchLine(batchLine, person);
    ORVAN_FUZZ_CHECK(batchLine.front() == '{' && batchLine.back() == '}');
    return 0;
}
