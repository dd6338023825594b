#include "chart/viqr_unicode.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

namespace orvan {
namespace {

// A VIQR text and the Vietnamese letters a reader writes for it. Letters the VIQR leaves
// plain stay plain ("DIE^`N" has no stroke, "Lo^c" no dot): the converter shows the text,
// it does not correct it.
struct Case {
    std::string_view viqr;
    std::string_view unicode;
};

void ExpectConverted(std::span<const Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viqr);
        EXPECT_EQ(ViqrToUnicode(c.viqr), c.unicode);
    }
}

// Every text the chart engine writes into a palace, a centre field or a message.
constexpr Case kPalaceNames[] = {
    {"ME^NH", "MÊNH"},         {"PHU.", "PHỤ"},        {"PHU'C", "PHÚC"},    {"PHUC", "PHUC"},
    {"DIE^`N", "DIỀN"},       {"QUAN", "QUAN"},       {"NO^", "NÔ"},        {"THIE^N DI", "THIÊN DI"},
    {"THIEN DI", "THIEN DI"}, {"TA^.T", "TẬT"},       {"TA`I", "TÀI"},      {"TU*?", "TỬ"},
    {"PHU THE^", "PHU THÊ"},  {"HUYNH", "HUYNH"},
};

constexpr Case kMarkers[] = {
    {"TRIE^.T", "TRIỆT"},
    {"TUA^`N", "TUẦN"},
    {"(THA^N)", "(THÂN)"},
};

constexpr Case kMajorStars[] = {
    {"TU* VI", "TƯ VI"},
    {"THIE^N CO*", "THIÊN CƠ"},
    {"THIEN CO*", "THIEN CƠ"},
    {"THA'I DU*O*NG", "THÁI DƯƠNG"},
    {"VU~ KHU'C", "VŨ KHÚC"},
    {"THIE^N -DO^`NG", "THIÊN ĐỒNG"},
    {"LIE^M TRINH", "LIÊM TRINH"},
    {"THIE^N PHU?", "THIÊN PHỦ"},
    {"THA'I A^M", "THÁI ÂM"},
    {"THAM LANG", "THAM LANG"},
    {"CU* MO^N", "CƯ MÔN"},
    {"THIE^N TU*O*'NG", "THIÊN TƯỚNG"},
    {"THIE^N LU*O*NG", "THIÊN LƯƠNG"},
    {"THA^'T SA'T", "THẤT SÁT"},
    {"PHA' QUA^N", "PHÁ QUÂN"},
};

constexpr Case kYearBranchStars[] = {
    {"Tha'i Tue^'", "Thái Tuế"},         {"Thie^'u Du*o*ng", "Thiếu Dương"},
    {"Thie^n Kho^ng", "Thiên Không"},    {"Thie^n Khong", "Thiên Khong"},
    {"Tang Mo^n", "Tang Môn"},           {"Thie^'u A^m", "Thiếu Âm"},
    {"Quan Phu`", "Quan Phù"},           {"Long Tri`", "Long Trì"},
    {"Long Tri", "Long Tri"},            {"Tu*? Phu`", "Tử Phù"},
    {"Nguye^.t Du*'c", "Nguyệt Dức"},    {"Nguye^t Du*'c", "Nguyêt Dức"},
    {"Tue^' Pha'", "Tuế Phá"},           {"Tue^' Pha", "Tuế Pha"},
    {"Thie^n Hu*", "Thiên Hư"},          {"Long Du*'c", "Long Dức"},
    {"Ba.ch Ho^?", "Bạch Hổ"},           {"Bach Ho^?", "Bach Hổ"},
    {"Phu'c Du*'c", "Phúc Dức"},         {"Phuc Du*'c", "Phuc Dức"},
    {"Thie^n Du*'c", "Thiên Dức"},       {"Die^'u Kha'ch", "Diếu Khách"},
    {"Die^'u Khach", "Diếu Khach"},      {"Tru*.c Phu`", "Trực Phù"},
    {"Tru*.c Phu", "Trực Phu"},          {"Phu*o*.ng ca'c", "Phượng các"},
    {"Gia?i Tha^`n", "Giải Thần"},       {"Thie^n Kho^'c", "Thiên Khốc"},
    {"Ho^`ng Loan", "Hồng Loan"},        {"Thie^n Hy?", "Thiên Hỷ"},
};

constexpr Case kYearStemStars[] = {
    {"Lo^c To^`n", "Lôc Tồn"},          {"Ba'c Si~", "Bác Sĩ"},
    {"Lu*.c Si~", "Lực Sĩ"},            {"Thanh Long", "Thanh Long"},
    {"Tie^u? Hao", "Tiểu Hao"},         {"Tu*o*'ng Qua^n", "Tướng Quân"},
    {"Ta^'u Thu*", "Tấu Thư"},          {"Phi Lie^m", "Phi Liêm"},
    {"Hy? Tha^`n", "Hỷ Thần"},          {"Be^.nh Phu`", "Bệnh Phù"},
    {"-Da.i Hao", "Đại Hao"},           {"Phu.c Binh", "Phục Binh"},
    {"Quan Phu?", "Quan Phủ"},          {"Ki`nh Du*o*ng", "Kình Dương"},
    {"-Da` La", "Đà La"},               {"Quo^'c A^'n", "Quốc Ấn"},
    {"-Du*o*`ng Phu`", "Đường Phù"},    {"Lu*u Ha`", "Lưu Hà"},
    {"Thie^n Quan", "Thiên Quan"},      {"Thie^n Phu'c", "Thiên Phúc"},
    {"Thie^n Tru`", "Thiên Trù"},       {"Va(n Tinh", "Văn Tinh"},
    {"Thie^n Kho^i", "Thiên Khôi"},     {"Thie^n Vie^.t", "Thiên Việt"},
};

constexpr Case kGrowthStages[] = {
    {"Tra`ng Sinh", "Tràng Sinh"}, {"Mo^.c Du.c", "Mộc Dục"}, {"Quan -Do*'i", "Quan Đới"},
    {"La^m Quan", "Lâm Quan"},     {"-De^' Vu*o*.ng", "Đế Vượng"}, {"Suy", "Suy"},
    {"Be^.nh", "Bệnh"},            {"Tu*?", "Tử"},            {"Mo^.", "Mộ"},
    {"Tuye^.t", "Tuyệt"},          {"Thai", "Thai"},          {"Du*o*~ng", "Dưỡng"},
};

constexpr Case kMonthHourStars[] = {
    {"Ta? Phu`", "Tả Phù"},          {"Hu*~u Ba^.t", "Hữu Bật"},
    {"Thie^n Hi`nh", "Thiên Hình"},  {"Thie^n Gia?i", "Thiên Giải"},
    {"-Di.a Gia?i", "Địa Giải"},     {"Thie^n Y", "Thiên Y"},
    {"Thie^n Rieu", "Thiên Rieu"},   {"-Di.a Kho^ng", "Địa Không"},
    {"-Di.a Kie^'p", "Địa Kiếp"},    {"Va(n  Xu*o*ng", "Văn  Xương"},
    {"Va(n  Khu'c", "Văn  Khúc"},    {"Thai Phu.", "Thai Phụ"},
    {"Phong Ca'o", "Phong Cáo"},
};

constexpr Case kBranchGroupStars[] = {
    {"Pha' Toa'i", "Phá Toái"}, {"Co^ Tha^`n", "Cô Thần"}, {"Qua? Tu'", "Quả Tú"},
    {"Kie^'p Sa't", "Kiếp Sát"}, {"-Da`o Hoa", "Đào Hoa"}, {"Thie^n Ma~", "Thiên Mã"},
    {"Hoa Cai'", "Hoa Cái"},    {"Ho?a Tinh", "Hỏa Tinh"}, {"Linh Tinh", "Linh Tinh"},
};

constexpr Case kDayStars[] = {
    {"Tam Thai", "Tam Thai"},              {"Ba't To.a", "Bát Tọa"},
    {"A^n Quang", "Ân Quang"},             {"Thie^n Qui'", "Thiên Quí"},
    {"Thie^n Ta`i'", "Thiên Tài"},         {"Thie^n Tho.", "Thiên Thọ"},
    {"Thie^n Tho.'", "Thiên Thọ"},         {"-Da^u? Qua^n", "Đẩu Quân"},
    {"Thie^n La", "Thiên La"},             {"-Di.a Vo~ng", "Địa Võng"},
    {"Thie^n Thu*o*ng", "Thiên Thương"},   {"Thie^n Su*'", "Thiên Sứ"},
};

constexpr Case kTransformations[] = {
    {"Ho'a Lo^.c", "Hóa Lộc"},
    {"Ho'a Quye^`n", "Hóa Quyền"},
    {"Ho'a Khoa", "Hóa Khoa"},
    {"Ho'a Ky.", "Hóa Kỵ"},
};

constexpr Case kCentreTexts[] = {
    {"Thu?y Me^.nh", "Thủy Mệnh"},       {"Mo^.c Me^.nh", "Mộc Mệnh"},
    {"Kim Me^.nh", "Kim Mệnh"},          {"Tho^? Me^.nh", "Thổ Mệnh"},
    {"Ho?a Me^.nh", "Hỏa Mệnh"},         {"THU?Y NHI. CU.C", "THỦY NHỊ CỤC"},
    {"THU?Y NHI CU.C", "THỦY NHI CỤC"},  {"MO^.C TAM CU.C", "MỘC TAM CỤC"},
    {"KIM TU*' CU.C", "KIM TỨ CỤC"},     {"THO^? NGU~ CU.C", "THỔ NGŨ CỤC"},
    {"HOA? LU.C CU.C", "HỎA LỤC CỤC"},   {"Duong Nam", "Duong Nam"},
    {"Duong Nu", "Duong Nu"},            {"Am Nam", "Am Nam"},
    {"Am Nu", "Am Nu"},                  {"Can Chi Ko Ha.p", "Can Chi Ko Hạp"},
};

// The window's own captions, which the chart views show beside the sheet's texts.
constexpr Case kWindowTexts[] = {
    {"La^'y So^'", "Lấy Số"},    {"Giai?", "Giải"},          {"Name:", "Name:"},
    {"Sex:", "Sex:"},            {"Nga`y:", "Ngày:"},        {"Tha'ng:", "Tháng:"},
    {"Na(m:", "Năm:"},           {"A^m Lich", "Âm Lich"},    {"Gio*`:", "Giờ:"},
    {"Du*o*ng Lich ", "Dương Lich "}, {"Nga`y", "Ngày"},      {"Tha'ng", "Tháng"},
    {"Na(m", "Năm"},             {"Tuoi:", "Tuoi:"},         {"Menh:", "Menh:"},
    {"Cuc:", "Cuc:"},            {"DL --> AL", "DL --> AL"}, {"Nam", "Nam"},
    {"Nu", "Nu"},
};

TEST(ViqrToUnicode, EngineTexts) {
    ExpectConverted(kPalaceNames);
    ExpectConverted(kMarkers);
    ExpectConverted(kMajorStars);
    ExpectConverted(kYearBranchStars);
    ExpectConverted(kYearStemStars);
    ExpectConverted(kGrowthStages);
    ExpectConverted(kMonthHourStars);
    ExpectConverted(kBranchGroupStars);
    ExpectConverted(kDayStars);
    ExpectConverted(kTransformations);
    ExpectConverted(kCentreTexts);
    ExpectConverted(kWindowTexts);
}

// Stems, branches, hour items, decade numbers and the blank major-star line carry no mark.
TEST(ViqrToUnicode, PlainEngineTextsPassUnchanged) {
    constexpr std::string_view kPlain[] = {
        "Giap", "At", "Binh", "Dinh", "Mau", "Ky", "Canh", "Tan", "Nham", "Qui",
        "Ti", "Suu", "Dan", "Mao", "Thin", "Ty", "Ngo", "Mui", "Than", "Dau", "Tuat", "Hoi",
        "23:00 - 0:59 (Ti)", "11:00 - 12:59 (Ti)", "01:00 - 02:59 (Suu)", "03:00 - 04:59 (Dan)", "05:00 - 06:59 (Mao)",
        "07:00 - 08:59 (Thin)", "09:00 - 10:59 (Ty)", "11:00 - 12:59 (Ngo)", "13:00 - 14:59 (Mui)",
        "15:00 - 16:59 (Than)", "17:00 - 18:59 (Dau)", "19:00 - 20:59 (Tuat)", "21:00 - 22:59 (Hoi)",
        "", "                            "};
    for (std::string_view text : kPlain) EXPECT_EQ(ViqrToUnicode(text), text);
    for (int bureau = 2; bureau <= 6; ++bureau) {
        for (int k = 0; k < 10; ++k) {
            const std::string number = std::to_string(bureau + 10 * k);
            EXPECT_EQ(ViqrToUnicode(number), number);
        }
    }
}

// Ordinary writing, including the tone after a later letter and the gi/qu onsets.
TEST(ViqrToUnicode, OrdinaryWords) {
    constexpr Case kWords[] = {
        {"Vie^.t Nam", "Việt Nam"},   {"tie^'ng Vie^.t", "tiếng Việt"}, {"ngu*o*`i", "người"},
        {"khoe?", "khỏe"},            {"thu?y", "thủy"},                {"hoa`", "hòa"},
        {"Ho?a", "Hỏa"},              {"Hoa?", "Hỏa"},                  {"Cai'", "Cái"},
        {"Lo^.c", "Lộc"},             {"Lo^c.", "Lộc"},                 {"Vie^t.", "Việt"},
        {"Hoa`ng", "Hoàng"},          {"toa'n", "toán"},                {"thuye^`n", "thuyền"},
        {"ngoa`i", "ngoài"},          {"gia`", "già"},                  {"gi`n", "gìn"},
        {"qua'", "quá"},              {"Quy'", "Quý"},                  {"khuya", "khuya"},
        {"mu*a", "mưa"},              {"cu*?a", "cửa"},                 {"ru*o*.u", "rượu"},
        {"-da^`u", "đầu"},            {"-DU*O*`NG", "ĐƯỜNG"},           {"Va(n", "Văn"},
        {"ddi", "ddi"},               {"Hu*o*ng", "Hương"},             {"Gio*`", "Giờ"},
    };
    ExpectConverted(kWords);
}

// The edges: spaces kept, marks that fit nothing dropped, "(" as breve or parenthesis.
TEST(ViqrToUnicode, MarksAndSpacesAtTheEdges) {
    constexpr Case kEdges[] = {
        {"  Ho'a  Ky. ", "  Hóa  Kỵ "},      // leading, doubled and trailing spaces
        {"Tho.'", "Thọ"},                    // second tone of a syllable
        {"Ta`i'?", "Tài"},                   // third one too
        {"' Ho", " Ho"},                     // a tone before any letter
        {"Hoa ?", "Hoa "},                   // a tone after a space
        {"Th'", "Th"},                       // a tone on a syllable without a vowel
        {"u^ a* i(", "u a i("},              // modifiers that fit no letter; "(" is kept
        {"a^*", "â"},                        // a second modifier on one letter
        {"(Ti)", "(Ti)"},                    // "(" at word start is a parenthesis
        {"Tho(a)", "Tho(a)"},                // "(" after a letter other than a
        {"Na((", "Nă("},                     // "(" after a letter that has its breve
        {"1.5 12:59 3'", "1.5 12:59 3'"},    // marks after a digit are punctuation
        {"a - b --> c -", "a - b --> c -"},  // dashes that start no stroked D
        {"--Dao", "-Đao"},
        {"Việt", "Việt"},                    // letters already converted pass through
    };
    ExpectConverted(kEdges);
}

}  // namespace
}  // namespace orvan
