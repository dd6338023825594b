// The window's chart command with its layers (read, check, build, the layers, every list,
// field and the centre shown); goal: under 10 ms per command. Another month or decade of
// the chart over time, the layers read and every list shown again; goal: under 16 ms.
// Offscreen, one window.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/chart_app.h"
#include "app/chart_dlg.h"
#include "app/time_strip.h"

namespace {

// Alternates two inputs, so every command fills the lists anew.
void BM_WindowChartCommand(benchmark::State& state) {
    orvan::CChartDlg dlg;
    dlg.SetMessageBox([](QWidget*, const QString&) {});
    const char* const kHours[] = {"21:00 - 22:59 (Hoi)", "05:00 - 06:59 (Mao)"};
    std::size_t i = 0;
    for (auto _ : state) {
        orvan::WindowInput in = dlg.ReadInputs();
        in.chart.hour = kHours[i++ % 2];
        dlg.WriteInputs(in);
        dlg.OnOK();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowChartCommand)->Unit(benchmark::kMillisecond);

// Walks the twelve months of a chosen decade at 1600 x 1000, the strip shown.
void BM_WindowChosenMonth(benchmark::State& state) {
    orvan::CChartDlg dlg;
    dlg.SetMessageBox([](QWidget*, const QString&) {});
    dlg.resize(1600, 1000);
    dlg.OnOK();
    int month = 0;
    for (auto _ : state) {
        dlg.TimeStrip()->Choose(3, month % 12 + 1, std::nullopt);
        ++month;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowChosenMonth)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvan::ConfigureApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
