// The window's chart command with its layers (read, check, build, the layers, every list,
// field and the centre shown); goal: under 10 ms per command. Offscreen, one window.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/chart_app.h"
#include "app/chart_dlg.h"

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
