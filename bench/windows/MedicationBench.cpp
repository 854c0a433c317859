// The administered-medicines window: opened on the admission, its medicine
// list brought up to date from the stock card and read, its grids laid out.
#include "WindowBench.h"

namespace {

const bool registered =
    bench::benchWindow(QStringLiteral("window_administered_medicines"), QStringLiteral("frmAdministeredMeds"), 20);

} // namespace
