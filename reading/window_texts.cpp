#include "reading/window_texts.h"

#include <array>

namespace orvan::reading {
namespace {

// clang-format off
constexpr std::array<WindowTextRow, 54> kWindowTexts{{
    // shown                                  Vietnamese
    // labels, buttons and group boxes of the chart window
    {"La^'y So^'",                            "Lấy số"},
    {"Giai?",                                 "Giải"},
    {"Name:",                                 "Họ tên:"},
    {"Sex:",                                  "Giới tính:"},
    {"Nga`y:",                                "Ngày:"},
    {"Tha'ng:",                               "Tháng:"},
    {"Na(m:",                                 "Năm:"},
    {"A^m Lich",                              "Âm lịch"},
    {"Gio*`:",                                "Giờ:"},
    {"Du*o*ng Lich",                          "Dương lịch"},
    {"Nga`y",                                 "Ngày"},
    {"Tha'ng",                                "Tháng"},
    {"Na(m",                                  "Năm"},
    {"Tuoi:",                                 "Tuổi:"},
    {"Menh:",                                 "Mệnh:"},
    {"Cuc:",                                  "Cục:"},
    {"DL --> AL",                             "DL → ÂL"},
    // items of the sex and hour lists
    {"Nam",                                   "Nam"},
    {"Nu",                                    "Nữ"},
    {"11:00 - 12:59 (Ti)",                    "11:00 - 12:59 (Tý)"},
    {"01:00 - 02:59 (Suu)",                   "01:00 - 02:59 (Sửu)"},
    {"03:00 - 04:59 (Dan)",                   "03:00 - 04:59 (Dần)"},
    {"05:00 - 06:59 (Mao)",                   "05:00 - 06:59 (Mão)"},
    {"07:00 - 08:59 (Thin)",                  "07:00 - 08:59 (Thìn)"},
    {"09:00 - 10:59 (Ty)",                    "09:00 - 10:59 (Tỵ)"},
    {"11:00 - 12:59 (Ngo)",                   "11:00 - 12:59 (Ngọ)"},
    {"13:00 - 14:59 (Mui)",                   "13:00 - 14:59 (Mùi)"},
    {"15:00 - 16:59 (Than)",                  "15:00 - 16:59 (Thân)"},
    {"17:00 - 18:59 (Dau)",                   "17:00 - 18:59 (Dậu)"},
    {"19:00 - 20:59 (Tuat)",                  "19:00 - 20:59 (Tuất)"},
    {"21:00 - 22:59 (Hoi)",                   "21:00 - 22:59 (Hợi)"},
    // menus
    {"&Vietnamese letters",                   "&Chữ Việt có dấu"},
    {"Save chart as &PNG...",                 "Lưu lá số thành &PNG..."},
    {"Save chart as P&DF...",                 "Lưu lá số thành P&DF..."},
    {"P&rint chart...",                       "&In lá số..."},
    {"&About Orvan 1.0",                      "&Giới thiệu Orvan 1.0"},
    // file dialogs
    {"Save chart as PNG",                     "Lưu lá số thành PNG"},
    {"Save chart as PDF",                     "Lưu lá số thành PDF"},
    {"PNG pictures (*.png)",                  "Ảnh PNG (*.png)"},
    {"PDF documents (*.pdf)",                 "Tài liệu PDF (*.pdf)"},
    // the About box
    {"Orvan Version 1.0",                     "Orvan phiên bản 1.0"},
    {"OK",                                    "Đồng ý"},
    {"Casts the Purple Star birth chart from the lunar birth day, month, year and hour, "
     "or from a solar date through the lunar calendar in date.dat.",
                                              "Lập lá số Tử Vi từ ngày, tháng, năm và giờ sinh âm lịch, "
                                              "hoặc từ ngày dương lịch qua lịch âm trong date.dat."},
    {"Chart texts are written in VIQR, plain ASCII Vietnamese.",
                                              "Chữ trên lá số viết theo VIQR, tiếng Việt bằng chữ ASCII."},
    // messages
    {"Can Chi Ko Ha.p",                       "Can Chi không hợp"},
    {"Calendar data not loaded",              "Chưa nạp dữ liệu lịch"},
    {"Could not write %1",                    "Không ghi được %1"},
    {"Could not print the chart",             "Không in được lá số"},
    {"Please enter no more than %1 characters.", "Xin nhập không quá %1 ký tự."},
    {"Please enter an integer.",              "Xin nhập một số nguyên."},
    {"Please enter an integer between %1 and %2.", "Xin nhập một số nguyên từ %1 đến %2."},
    // window caption and suggested file names
    {"Orvan 1.0",                             "Orvan 1.0"},
    {"chart.png",                             "la-so.png"},
    {"chart.pdf",                             "la-so.pdf"},
}};
// clang-format on

}  // namespace

std::span<const WindowTextRow> WindowTextRows() { return kWindowTexts; }

std::string_view WindowTextInVietnamese(std::string_view shown) {
    for (const WindowTextRow& row : kWindowTexts)
        if (row.shown == shown) return row.vietnamese;
    return shown;
}

}  // namespace orvan::reading
