#include "app/chart_app.h"

int main(int argc, char** argv) {
    orvan::CChartApp app(argc, argv);
    return app.Run();
}
