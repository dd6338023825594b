#include "reading/spelling.h"

// The reviewed table, and the converter for texts outside it.

#include <array>
#include <cstdint>

#include "chart/viqr_unicode.h"
#include "reading/text_hash.h"
#include "reading/window_texts.h"

namespace orvan::reading {
namespace {

// Every text the chart engine writes (palace lines, centre texts, small limits), the stem
// names and the flowing-star texts, in byte order, with the form a Vietnamese reader
// writes. The engine's own slips are mended here, never in the engine: a missing mark
// ("Lo^c To^`n" Lộc Tồn, "Thie^n Rieu" Thiên Riêu, "CU* MO^N" CỰ MÔN), D for -D ("Long
// Du*'c" Long Đức), a doubled space ("Va(n  Khu'c" Văn Khúc), case ("Phu*o*.ng ca'c" Phượng
// Các), a second tone ("Thie^n Ta`i'" Thiên Tài) and the stem and branch names (Ti Tý, Ty Tỵ).
// clang-format off
constexpr std::array<SpellingRow, 250> kSpellings{{
    // engine text        Vietnamese
    {"(THA^N)",          "(THÂN)"},
    {"-DV. -Da` La",     "ĐV. Đà La"},
    {"-DV. Ho^`ng Loan", "ĐV. Hồng Loan"},
    {"-DV. Ki`nh Du*o*ng", "ĐV. Kình Dương"},
    {"-DV. Lo^.c To^`n", "ĐV. Lộc Tồn"},
    {"-DV. Thie^n Hy?",  "ĐV. Thiên Hỷ"},
    {"-DV. Thie^n Kho^i", "ĐV. Thiên Khôi"},
    {"-DV. Thie^n Ma~",  "ĐV. Thiên Mã"},
    {"-DV. Thie^n Vie^.t", "ĐV. Thiên Việt"},
    {"-DV. Va(n Khu'c",  "ĐV. Văn Khúc"},
    {"-DV. Va(n Xu*o*ng", "ĐV. Văn Xương"},
    {"-Da.i Hao",        "Đại Hao"},
    {"-Da^u? Qua^n",     "Đẩu Quân"},
    {"-Da` La",          "Đà La"},
    {"-Da`o Hoa",        "Đào Hoa"},
    {"-De^' Vu*o*.ng",   "Đế Vượng"},
    {"-Di.a Gia?i",      "Địa Giải"},
    {"-Di.a Kho^ng",     "Địa Không"},
    {"-Di.a Kie^'p",     "Địa Kiếp"},
    {"-Di.a Vo~ng",      "Địa Võng"},
    {"-Du*o*`ng Phu`",   "Đường Phù"},
    {"12",               "12"},
    {"13",               "13"},
    {"14",               "14"},
    {"15",               "15"},
    {"16",               "16"},
    {"2",                "2"},
    {"22",               "22"},
    {"23",               "23"},
    {"24",               "24"},
    {"25",               "25"},
    {"26",               "26"},
    {"3",                "3"},
    {"32",               "32"},
    {"33",               "33"},
    {"34",               "34"},
    {"35",               "35"},
    {"36",               "36"},
    {"4",                "4"},
    {"42",               "42"},
    {"43",               "43"},
    {"44",               "44"},
    {"45",               "45"},
    {"46",               "46"},
    {"5",                "5"},
    {"52",               "52"},
    {"53",               "53"},
    {"54",               "54"},
    {"55",               "55"},
    {"56",               "56"},
    {"6",                "6"},
    {"62",               "62"},
    {"63",               "63"},
    {"64",               "64"},
    {"65",               "65"},
    {"66",               "66"},
    {"72",               "72"},
    {"73",               "73"},
    {"74",               "74"},
    {"75",               "75"},
    {"76",               "76"},
    {"82",               "82"},
    {"83",               "83"},
    {"84",               "84"},
    {"85",               "85"},
    {"86",               "86"},
    {"92",               "92"},
    {"93",               "93"},
    {"94",               "94"},
    {"95",               "95"},
    {"96",               "96"},
    {"A^n Quang",        "Ân Quang"},
    {"Am Nam",           "Âm Nam"},
    {"Am Nu",            "Âm Nữ"},
    {"At",               "Ất"},
    {"Ba'c Si~",         "Bác Sĩ"},
    {"Ba't To.a",        "Bát Tọa"},
    {"Ba.ch Ho^?",       "Bạch Hổ"},
    {"Bach Ho^?",        "Bạch Hổ"},
    {"Be^.nh",           "Bệnh"},
    {"Be^.nh Phu`",      "Bệnh Phù"},
    {"Binh",             "Bính"},
    {"CU* MO^N",         "CỰ MÔN"},
    {"Canh",             "Canh"},
    {"Co^ Tha^`n",       "Cô Thần"},
    {"DIE^`N",           "ĐIỀN"},
    {"Dan",              "Dần"},
    {"Dau",              "Dậu"},
    {"Die^'u Kha'ch",    "Điếu Khách"},
    {"Die^'u Khach",     "Điếu Khách"},
    {"Dinh",             "Đinh"},
    {"Du*o*~ng",         "Dưỡng"},
    {"Duong Nam",        "Dương Nam"},
    {"Duong Nu",         "Dương Nữ"},
    {"Gia?i Tha^`n",     "Giải Thần"},
    {"Giap",             "Giáp"},
    {"HOA? LU.C CU.C",   "HỎA LỤC CỤC"},
    {"HUYNH",            "HUYNH"},
    {"Ho'a Khoa",        "Hóa Khoa"},
    {"Ho'a Ky.",         "Hóa Kỵ"},
    {"Ho'a Lo^.c",       "Hóa Lộc"},
    {"Ho'a Quye^`n",     "Hóa Quyền"},
    {"Ho?a Me^.nh",      "Hỏa Mệnh"},
    {"Ho?a Tinh",        "Hỏa Tinh"},
    {"Ho^'i Khi'",       "Hối Khí"},
    {"Ho^`ng Loan",      "Hồng Loan"},
    {"Hoa Cai'",         "Hoa Cái"},
    {"Hoi",              "Hợi"},
    {"Hu*~u Ba^.t",      "Hữu Bật"},
    {"Hy? Tha^`n",       "Hỷ Thần"},
    {"KIM TU*' CU.C",    "KIM TỨ CỤC"},
    {"Ki`nh Du*o*ng",    "Kình Dương"},
    {"Kie^'p Sa't",      "Kiếp Sát"},
    {"Kim Me^.nh",       "Kim Mệnh"},
    {"Ky",               "Kỷ"},
    {"L. -Da` La",       "L. Đà La"},
    {"L. Ba.ch Ho^?",    "L. Bạch Hổ"},
    {"L. Ho'a Khoa",     "L. Hóa Khoa"},
    {"L. Ho'a Ky.",      "L. Hóa Kỵ"},
    {"L. Ho'a Lo^.c",    "L. Hóa Lộc"},
    {"L. Ho'a Quye^`n",  "L. Hóa Quyền"},
    {"L. Ki`nh Du*o*ng", "L. Kình Dương"},
    {"L. Lo^.c To^`n",   "L. Lộc Tồn"},
    {"L. Tang Mo^n",     "L. Tang Môn"},
    {"L. Tha'i Tue^'",   "L. Thái Tuế"},
    {"L. Thie^n Hu*",    "L. Thiên Hư"},
    {"L. Thie^n Kho^'c", "L. Thiên Khốc"},
    {"L. Thie^n Ma~",    "L. Thiên Mã"},
    {"LIE^M TRINH",      "LIÊM TRINH"},
    {"La^m Quan",        "Lâm Quan"},
    {"Linh Tinh",        "Linh Tinh"},
    {"Lo^c To^`n",       "Lộc Tồn"},
    {"Long Du*'c",       "Long Đức"},
    {"Long Tri",         "Long Trì"},
    {"Long Tri`",        "Long Trì"},
    {"Lu*.c Si~",        "Lực Sĩ"},
    {"Lu*u Ha`",         "Lưu Hà"},
    {"ME^NH",            "MỆNH"},
    {"MO^.C TAM CU.C",   "MỘC TAM CỤC"},
    {"Mao",              "Mão"},
    {"Mau",              "Mậu"},
    {"Mo^.",             "Mộ"},
    {"Mo^.c Du.c",       "Mộc Dục"},
    {"Mo^.c Me^.nh",     "Mộc Mệnh"},
    {"Mui",              "Mùi"},
    {"NO^",              "NÔ"},
    {"Ngo",              "Ngọ"},
    {"Nguye^.t Du*'c",   "Nguyệt Đức"},
    {"Nguye^t Du*'c",    "Nguyệt Đức"},
    {"Nham",             "Nhâm"},
    {"Nie^n Gia?i",      "Niên Giải"},
    {"PHA' QUA^N",       "PHÁ QUÂN"},
    {"PHU THE^",         "PHU THÊ"},
    {"PHU'C",            "PHÚC"},
    {"PHU.",             "PHỤ"},
    {"PHUC",             "PHÚC"},
    {"Pha' Toa'i",       "Phá Toái"},
    {"Phi Lie^m",        "Phi Liêm"},
    {"Phong Ca'o",       "Phong Cáo"},
    {"Phu'c Du*'c",      "Phúc Đức"},
    {"Phu*o*.ng ca'c",   "Phượng Các"},
    {"Phu.c Binh",       "Phục Binh"},
    {"Phuc Du*'c",       "Phúc Đức"},
    {"QUAN",             "QUAN"},
    {"Qua'n Ta'c",       "Quán Tác"},
    {"Qua? Tu'",         "Quả Tú"},
    {"Quan -Do*'i",      "Quan Đới"},
    {"Quan Phu?",        "Quan Phủ"},
    {"Quan Phu`",        "Quan Phù"},
    {"Qui",              "Quý"},
    {"Quo^'c A^'n",      "Quốc Ấn"},
    {"Suu",              "Sửu"},
    {"Suy",              "Suy"},
    {"TA^.T",            "TẬT"},
    {"TA`I",             "TÀI"},
    {"THA'I A^M",        "THÁI ÂM"},
    {"THA'I DU*O*NG",    "THÁI DƯƠNG"},
    {"THAM LANG",        "THAM LANG"},
    {"THA^'T SA'T",      "THẤT SÁT"},
    {"THIEN CO*",        "THIÊN CƠ"},
    {"THIEN DI",         "THIÊN DI"},
    {"THIE^N -DO^`NG",   "THIÊN ĐỒNG"},
    {"THIE^N CO*",       "THIÊN CƠ"},
    {"THIE^N DI",        "THIÊN DI"},
    {"THIE^N LU*O*NG",   "THIÊN LƯƠNG"},
    {"THIE^N PHU?",      "THIÊN PHỦ"},
    {"THIE^N TU*O*'NG",  "THIÊN TƯỚNG"},
    {"THO^? NGU~ CU.C",  "THỔ NGŨ CỤC"},
    {"THU?Y NHI CU.C",   "THỦY NHỊ CỤC"},
    {"THU?Y NHI. CU.C",  "THỦY NHỊ CỤC"},
    {"TRIE^.T",          "TRIỆT"},
    {"TU* VI",           "TỬ VI"},
    {"TU*?",             "TỬ"},
    {"TUA^`N",           "TUẦN"},
    {"Ta? Phu`",         "Tả Phù"},
    {"Ta^'u Thu*",       "Tấu Thư"},
    {"Tam Thai",         "Tam Thai"},
    {"Tan",              "Tân"},
    {"Tang Mo^n",        "Tang Môn"},
    {"Tha'i Tue^'",      "Thái Tuế"},
    {"Thai",             "Thai"},
    {"Thai Phu.",        "Thai Phụ"},
    {"Than",             "Thân"},
    {"Thanh Long",       "Thanh Long"},
    {"Thie^'u A^m",      "Thiếu Âm"},
    {"Thie^'u Du*o*ng",  "Thiếu Dương"},
    {"Thie^n Du*'c",     "Thiên Đức"},
    {"Thie^n Gia?i",     "Thiên Giải"},
    {"Thie^n Hi`nh",     "Thiên Hình"},
    {"Thie^n Hu*",       "Thiên Hư"},
    {"Thie^n Hy?",       "Thiên Hỷ"},
    {"Thie^n Kho^'c",    "Thiên Khốc"},
    {"Thie^n Kho^i",     "Thiên Khôi"},
    {"Thie^n Kho^ng",    "Thiên Không"},
    {"Thie^n Khong",     "Thiên Không"},
    {"Thie^n La",        "Thiên La"},
    {"Thie^n Ma~",       "Thiên Mã"},
    {"Thie^n Phu'c",     "Thiên Phúc"},
    {"Thie^n Quan",      "Thiên Quan"},
    {"Thie^n Qui'",      "Thiên Quý"},
    {"Thie^n Rieu",      "Thiên Riêu"},
    {"Thie^n Su*'",      "Thiên Sứ"},
    {"Thie^n Ta`i'",     "Thiên Tài"},
    {"Thie^n Tho.",      "Thiên Thọ"},
    {"Thie^n Tho.'",     "Thiên Thọ"},
    {"Thie^n Thu*o*ng",  "Thiên Thương"},
    {"Thie^n Tru`",      "Thiên Trù"},
    {"Thie^n Vie^.t",    "Thiên Việt"},
    {"Thie^n Y",         "Thiên Y"},
    {"Thin",             "Thìn"},
    {"Tho^? Me^.nh",     "Thổ Mệnh"},
    {"Thu?y Me^.nh",     "Thủy Mệnh"},
    {"Ti",               "Tý"},
    {"Tie^u? Hao",       "Tiểu Hao"},
    {"Tra`ng Sinh",      "Tràng Sinh"},
    {"Tru*.c Phu",       "Trực Phù"},
    {"Tru*.c Phu`",      "Trực Phù"},
    {"Tu*?",             "Tử"},
    {"Tu*? Phu`",        "Tử Phù"},
    {"Tu*o*'ng Qua^n",   "Tướng Quân"},
    {"Tuat",             "Tuất"},
    {"Tue^' Kie^.n",     "Tuế Kiện"},
    {"Tue^' Pha",        "Tuế Phá"},
    {"Tue^' Pha'",       "Tuế Phá"},
    {"Tuye^.t",          "Tuyệt"},
    {"Ty",               "Tỵ"},
    {"VU~ KHU'C",        "VŨ KHÚC"},
    {"Va(n  Khu'c",      "Văn Khúc"},
    {"Va(n  Xu*o*ng",    "Văn Xương"},
    {"Va(n Tinh",        "Văn Tinh"},
}};
// clang-format on

constexpr bool InByteOrder() {
    for (std::size_t i = 1; i < kSpellings.size(); ++i)
        if (!(kSpellings[i - 1].viqr < kSpellings[i].viqr)) return false;
    return true;
}
static_assert(InByteOrder());

// Every palace line and centre text is looked up, so the rows are found by a hash of the
// text rather than a search.
constexpr std::size_t kSlots = 1024;
static_assert(kSlots >= 4 * kSpellings.size());
constexpr auto ViqrOf = [](const SpellingRow& row) { return row.viqr; };
constexpr TextSlots<kSlots, decltype(kSpellings), decltype(ViqrOf)> kSlotTable(kSpellings, ViqrOf);
static_assert(kSlotTable.LongestProbe() <= 3);

}  // namespace

std::span<const SpellingRow> SpellingRows() { return kSpellings; }

const SpellingRow* FindSpelling(std::string_view viqr) {
    const int row = kSlotTable.Find(viqr);
    return row < 0 ? nullptr : &kSpellings[static_cast<std::size_t>(row)];
}

PaddedSpelling FindPaddedSpelling(std::string_view viqr) {
    std::size_t first = 0;
    while (first < viqr.size() && viqr[first] == ' ') ++first;
    if (first == viqr.size()) return {};
    std::size_t end = viqr.size();
    while (viqr[end - 1] == ' ') --end;
    return {FindSpelling(viqr.substr(first, end - first)), first, viqr.size() - end};
}

void AppendVietnamese(std::string& out, std::string_view viqr) {
    if (viqr.find_first_not_of(' ') == std::string_view::npos) {
        out += viqr;
        return;
    }
    const PaddedSpelling spelled = FindPaddedSpelling(viqr);
    if (spelled.row == nullptr) {
        out += ViqrToUnicode(viqr);
        return;
    }
    out.append(spelled.lead, ' ');
    out += spelled.row->vietnamese;
    out.append(spelled.trail, ' ');
}

std::string ToVietnamese(std::string_view viqr) {
    std::string shown;
    AppendVietnamese(shown, viqr);
    return shown;
}

std::string DisplayText(std::string_view shown) {
    const std::string_view window = WindowTextInVietnamese(shown);
    return window != shown ? std::string(window) : ToVietnamese(shown);
}

}  // namespace orvan::reading
