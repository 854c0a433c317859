// The windows at the edge of ordering: the hemodialysis notification (its
// server clock, dialyzers, patient header and class) and the laboratory
// request-form print prompt.
#include "WindowBench.h"

#include "ordering/frmNotificationforHemodialysis.h"
#include "workspace/frmFinal.h"

namespace {

const bool registered = [] {
    bench::benchWindow(
        QStringLiteral("dialog_hemodialysis_notification"), [](const bench::BenchAdmission& a) {
            auto* window = new frmNotificationforHemodialysis(frmFinal::Get(), &frmFinal::Get());
            window->IDNum = a.idNum;
            window->HospNum = a.hospNum;
            window->Form_Load();
            return window;
        });
    bench::benchWindow(QStringLiteral("dialog_print_request_form"), QStringLiteral("frmPrintRequestForm"));
    return true;
}();

} // namespace
