// Post Charges on the admission the workspace is open on: one Enter on the
// code column (the look-ups and the pricing of a service), the posted-charges
// list, the slip-number use check, and a save of ten lines with the acting
// user's sign-in answered at once; the patient's fund.
#include "WindowBench.h"

#include "charges/frmCharge.h"
#include "charges/ChargesStatements.h"
#include "charges/modCDF.h"
#include "components/Components.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/pricing.h"
#include "workspace/frmFinal.h"
#include "../workspace/BenchNurse.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const char* const kServices[] = {"ICMO", "ICIP", "ICSP", "ICDF", "ICCV", "ICTP", "ICCP", "ICBT", "ICNG", "ICFC"};

frmCharge& postCharges(const bench::BenchAdmission& a)
{
    bench::ensureWorkspace(a);
    if (!frmCharge::Loaded()) {
        frmFinal::Get().cmdNextPatient[5]->click();
        bench::untilIdle();
    }
    frmCharge* w = frmCharge::Loaded();
    if (!w)
        throw std::runtime_error("Post Charges did not open on the admission");
    return *w;
}

// Questions answered Yes (the slip's form: No, blank paper); the sign-in of
// the bench nurse and the offered requesting doctor accepted.
struct Answers {
    MsgBoxHook boxes;
    ModalHook dialogs;
    Answers()
    {
        boxes = setMsgBoxHook([](const QString& text, int buttons, const QString& title) {
            return bench::answerQuestion(text, buttons, title, text.contains(QLatin1String("Preprinted")) ? vbNo : vbYes);
        });
        dialogs = setModalHook([](QDialog& d) {
            if (auto* v = qobject_cast<frmTransaction_UserValidation*>(&d)) {
                v->txtUserID->setText(bench::kBenchNurse);
                v->txtAccessCode->setText(bench::kBenchAccessCode);
                v->cmdOK->click();
            } else if (auto* r = qobject_cast<frmRequestingDoctor*>(&d)) {
                r->cmdOption->click();
            }
            return d.result();
        });
    }
    ~Answers()
    {
        setMsgBoxHook(boxes);
        setModalHook(dialogs);
    }
};
std::unique_ptr<Answers> answers;

void fillTenLines(frmCharge& w)
{
    w.InitEntryGrid();
    FlexGrid& g = *w.mshflexEntry;
    g.setRows(12);
    for (int r = 1; r <= 10; ++r) {
        const QString code = QString::fromLatin1(kServices[r - 1]);
        const QStringList cells{QStringLiteral("IC"), code, code + QStringLiteral(" SERVICE"), QStringLiteral("1"),
                                QStringLiteral("500"), QStringLiteral("500")};
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(r, c + 1, cells[c]);
    }
}

// What a save wrote goes again, so that every run posts onto the same stay
// and the posted list and fund the other steps read do not grow run by run.
void forgetSavedLines()
{
    sharedConnection().execute(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE UserID = '%1' "
                                              "AND Description LIKE '%% SERVICE'")
                                   .arg(bench::kBenchNurse));
}

QStringList listedLine; // item, slip and department of the admission's first listed line

const bool registered = [] {
    bench::benchStep({QStringLiteral("charges_code_enter"), 5, bench::WindowGroup::Windows,
                      [](const bench::BenchAdmission& a) {
                          frmCharge& w = postCharges(a);
                          w.InitEntryGrid();
                          w.mshflexEntry->setTextMatrix(1, 1, QStringLiteral("IC"));
                          w.mshflexEntry->setCol(2);
                          answers = std::make_unique<Answers>();
                      },
                      [](const bench::BenchAdmission&) {
                          frmCharge& w = *frmCharge::Loaded();
                          w.txtEntry->setText(QStringLiteral("ICMO"));
                          int key = vbKeyReturn;
                          w.entry->txtEntry_KeyDown(key, 0);
                      },
                      [] { answers.reset(); }});
    bench::benchStep({QStringLiteral("charges_posted_list_query"), 5, bench::WindowGroup::Windows,
                      {},
                      [](const bench::BenchAdmission& a) {
                          db::Recordset rs = OpenPostedCharges(sharedConnection(), a.hospNum, a.idNum, Shell.StationCode);
                          for (; !rs.eof(); rs.moveNext())
                              for (int c = 0; c < rs.fieldCount(); ++c)
                                  (void)rs.field(c).value();
                      },
                      {}});
    bench::benchStep({QStringLiteral("charges_posted_list"), 50, bench::WindowGroup::Windows,
                      [](const bench::BenchAdmission& a) { postCharges(a); },
                      [](const bench::BenchAdmission&) { frmCharge::Loaded()->Get_Charges(); },
                      {}});
    // What is left of a listed line, asked before every revoke, and the reprint's staging of its slip.
    bench::benchStep({QStringLiteral("charges_verify_line"), 5, bench::WindowGroup::Windows,
                      [](const bench::BenchAdmission& a) {
                          db::Recordset rs = OpenPostedCharges(sharedConnection(), a.hospNum, a.idNum, Shell.StationCode);
                          listedLine = rs.eof() ? QStringList{}
                                                : QStringList{rs.field(1).text(), rs.field(5).text(), rs.field(0).text()};
                      },
                      [](const bench::BenchAdmission& a) {
                          if (!listedLine.isEmpty())
                              VerifyCharge(sharedConnection(), a.idNum, listedLine[0], listedLine[1], listedLine[2]);
                      },
                      {}});
    bench::benchStep({QStringLiteral("charges_reprint_staging"), 5, bench::WindowGroup::Windows,
                      {},
                      [](const bench::BenchAdmission& a) {
                          if (!listedLine.isEmpty())
                              RestageChargeSlip(sharedConnection(), listedLine[1], a.idNum);
                      },
                      {}});
    bench::benchStep({QStringLiteral("charges_slip_number_used"), 1, bench::WindowGroup::Windows,
                      {},
                      [](const bench::BenchAdmission&) { IsReferenceUsed(QStringLiteral("C99999999A")); },
                      {}});
    // The writes alone: ten lines under one number in one transaction.
    bench::benchStep({QStringLiteral("charges_save_ten_lines_writes"), 50, bench::WindowGroup::Windows,
                      [](const bench::BenchAdmission& a) {
                          fillTenLines(postCharges(a));
                          Shell.ValidatedUserID = bench::kBenchNurse;
                          GetServerDate();
                      },
                      [](const bench::BenchAdmission&) {
                          QString slip;
                          int tanks = 0;
                          RunInTransaction([&](db::Connection&) { frmCharge::Loaded()->postLines(slip, tanks, RequestingDoctorValues{}); },
                                           [](const std::exception& e) { throw e; });
                      },
                      forgetSavedLines});
    // The whole button: checks, sign-in, requesting doctor, writes, the window
    // reset with its patient's fund and the list reloaded.
    bench::benchStep({QStringLiteral("charges_save_ten_lines"), 300, bench::WindowGroup::Windows,
                      [](const bench::BenchAdmission& a) {
                          fillTenLines(postCharges(a));
                          answers = std::make_unique<Answers>();
                      },
                      [](const bench::BenchAdmission&) { frmCharge::Loaded()->Command1[0]->click(); },
                      [] {
                          answers.reset();
                          bench::closeReportViewers();
                          forgetSavedLines();
                      }});
    // At every opening and save of Post Charges.
    bench::benchStep({QStringLiteral("charges_compute_cdf"), 20, bench::WindowGroup::Windows,
                      {},
                      [](const bench::BenchAdmission& a) {
                          CdfFigures figures;
                          ComputeCdf(a.idNum, a.hospNum, figures);
                      },
                      {}});
    return true;
}();

} // namespace
