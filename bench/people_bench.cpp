// The people book at 100,000 people: searches as the window's search field runs them (the
// first 200 matches, recent first), an import of 100,000 lines through orvan-cli, and the
// first change of a program, which checks the whole book first.
// Goals: a search under 20 ms, the import under 5 s, the first change under 1 s.
// Input set: names made of 12 family names x 8 middle names x 24 given names (2,304 distinct,
// each with its number, so every name is different), birth dates spread over 1940-2019 and
// tags from a set of 10.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "store/people_book.h"
#include "store/person_lines.h"

namespace {

using namespace orvan::store;

constexpr int kPeople = 100000;
constexpr std::array<const char*, 12> kFamily{"Nguyễn", "Trần", "Lê", "Phạm", "Hoàng", "Huỳnh",
                                              "Phan", "Vũ", "Võ", "Đặng", "Bùi", "Đỗ"};
constexpr std::array<const char*, 8> kMiddle{"Văn", "Thị", "Hữu", "Đức", "Minh", "Ngọc", "Thanh", "Quang"};
constexpr std::array<const char*, 24> kGiven{"An", "Bình", "Châu", "Dũng", "Giang", "Hà", "Hải", "Hạnh",
                                             "Hiếu", "Hoa", "Hùng", "Hương", "Khánh", "Lan", "Linh", "Long",
                                             "Mai", "Nam", "Nga", "Phúc", "Quân", "Sơn", "Thảo", "Tùng"};

// The import lines of the whole input set.
std::string PeopleLines() {
    std::string lines;
    for (int i = 0; i < kPeople; ++i) {
        Person p;
        p.name = std::string(kFamily[i % 12]) + " " + kMiddle[(i / 12) % 8] + " " + kGiven[(i / 96) % 24] + " " +
                 std::to_string(i);
        p.sex = i % 2 ? "Nu" : "Nam";
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1940 + i % 80, 1 + i % 12, 1 + i % 28);
        p.date = date;
        p.time = "08:30";
        p.place = "Hà Nội";
        p.tags = {"tag " + std::to_string(i % 10)};
        AppendPersonLine(lines, p);
        lines += '\n';
    }
    return lines;
}

std::filesystem::path ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvan-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

int Import(const std::string& lines, const std::filesystem::path& db) {
    std::istringstream in(lines);
    std::ostringstream out, err;
    const std::string file = db.string();
    return orvan::cli::RunPeople(std::vector<std::string_view>{"import", "--db", file}, {in, out, err});
}

// One book of the whole input set for every search.
struct SharedBook {
    SharedBook() : folder(ScratchFolder()) {
        if (Import(PeopleLines(), folder / "people.sqlite") != 0) std::abort();
        PeopleBook::Open(folder / "people.sqlite", book);
    }
    ~SharedBook() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::unique_ptr<PeopleBook> book;
};

SharedBook& Shared() {
    static SharedBook shared;
    return shared;
}

PeopleBook& Book() { return *Shared().book; }

void Search(benchmark::State& state, PeopleQuery query) {
    query.limit = 200;
    PeopleBook& book = Book();
    std::vector<Person> people;
    for (auto _ : state) {
        book.List(query, people);
        benchmark::DoNotOptimize(people.data());
    }
    state.counters["found"] = static_cast<double>(people.size());
}

PeopleQuery Text(std::string text) {
    PeopleQuery q;
    q.text = std::move(text);
    return q;
}

void BM_SearchNameMatchingNone(benchmark::State& state) { Search(state, Text("nguyen thi xyz")); }
void BM_SearchNameMatchingFew(benchmark::State& state) { Search(state, Text("hoang quang tung 9")); }
void BM_SearchNameMatchingMany(benchmark::State& state) { Search(state, Text("nguyen thi")); }
void BM_SearchTag(benchmark::State& state) {
    PeopleQuery q;
    q.tag = "tag 7";
    Search(state, q);
}
void BM_SearchRareTag(benchmark::State& state) {
    PeopleQuery q;
    q.tag = "tag 77";  // no one has it: every person is probed
    Search(state, q);
}
void BM_SearchDate(benchmark::State& state) {
    PeopleQuery q;
    q.date = "1990-05";
    Search(state, q);
}
void BM_SearchByNameOrder(benchmark::State& state) {
    PeopleQuery q = Text("lan");
    q.order = PeopleOrder::Name;
    Search(state, q);
}

void BM_Import100kLines(benchmark::State& state) {
    const std::string lines = PeopleLines();
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path folder = ScratchFolder();
        state.ResumeTiming();
        if (Import(lines, folder / "people.sqlite") != 0) state.SkipWithError("import failed");
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPeople);
}

// A program that opens the book and saves one person; the person is removed untimed.
void BM_FirstChangeOfAProgram(benchmark::State& state) {
    const std::filesystem::path file = Shared().folder / "people.sqlite";
    for (auto _ : state) {
        std::unique_ptr<PeopleBook> book;
        PeopleBook::Open(file, book);
        Person p;
        p.name = "Người mới";
        if (!book->Save(p).ok()) state.SkipWithError("save failed");
        state.PauseTiming();
        Person removed;
        book->Remove(p.id, removed);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SearchNameMatchingNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNameMatchingFew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNameMatchingMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRareTag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchByNameOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstChangeOfAProgram)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Import100kLines)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
