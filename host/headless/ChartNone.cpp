// The chart of a build without cairo (the desktop host off).
#include "host/headless/Chart.h"

bool chartAvailable() { return false; }

bool writeChart(const Report&, const std::string&, std::string& error)
{
    error = "this build draws no chart: it was built without cairo (TRADAVORO_DESKTOP off)";
    return false;
}
