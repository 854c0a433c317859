// The return window's two lists on the stay with the longest stock card of the
// ward: the posted medicines with their totals, and the pending return
// requests with their colours.
#include "WindowBench.h"

#include "medication/frmListPosted.h"
#include "medication/frmPendingReturnedItems.h"

namespace {

const bool postedList = bench::benchWindow(
    QStringLiteral("window_posted_medicines"),
    [](const bench::BenchAdmission& admission) -> QWidget* {
        auto* window = new frmListPosted;
        window->setIsCSRMode(false);
        window->setIDNum(admission.idNum);
        return window;
    },
    50);

const bool pendingList = bench::benchWindow(
    QStringLiteral("window_pending_returns"),
    [](const bench::BenchAdmission& admission) -> QWidget* {
        auto* window = new frmPendingReturnedItems;
        window->setIDNum(admission.idNum);
        return window;
    },
    50);

} // namespace
