// The case-rate discharge order opening on an admission with twelve final
// diagnoses (two of them tagged with a case rate) and nine doctors' fees saved.
#include "WindowBench.h"

#include "components/Components.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "discharge/frmHBPSCaseRate.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/frmFinal.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace {

MsgBoxHook savedBoxes;
ModalHook savedDialogs;

// The admission's order rows made anew (untimed), with the insurer's case
// rates of its codes, which the generated hospital does not have.
void prepareCaseRateOrder(const bench::BenchAdmission& a)
{
    bench::ensureWorkspace(a);
    HospitalSettings.DOrderCaseRate = true;
    HospitalSettings.UseICDNurseDischarge = true;
    db::Connection& c = sharedConnection();
    const QString id = sql::quote(a.idNum);
    c.execute(QStringLiteral("DELETE FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ") + id);
    c.execute(QStringLiteral("DELETE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ") + id);
    c.execute(QStringLiteral("DELETE FROM STATION..tbPxICDRVS WHERE IDNUM = ") + id);
    c.execute(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ") + id);
    c.execute(QStringLiteral("UPDATE STATION..tbOpenCloseTank SET Status = 0 WHERE IDNum = ") + id);
    c.execute(QStringLiteral("DELETE FROM MEDICARE..tbMed_MedicalCaseRates WHERE PackageId = 'BENCH1'"));
    c.execute(QStringLiteral("DELETE FROM MEDICARE..tbMedPackage WHERE PACKAGEID = 'BENCH1'"));
    c.execute(QStringLiteral("INSERT INTO MEDICARE..tbMedPackage (PACKAGEID, Package, Amount, PF, HCIPercentage, "
                             "PFPercentage, caseratepercentage, isAllowSecondCR) VALUES ('BENCH1', 'BENCH CASE RATE', "
                             "15000, 5000, 70, 30, 50, 1)"));
    for (int i = 0; i < 12; ++i) {
        const QString code = QStringLiteral("%1%2.0").arg(QChar(u'A' + i)).arg(i % 2 ? 0 : 1, 2, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, "
                                 "PRIMARYDIAGNOSIS) VALUES (%1, %2, %3, %4)")
                      .arg(id, sql::quote(code))
                      .arg(i + 1)
                      .arg(sql::quote(i == 0 ? QStringLiteral("Y") : QStringLiteral("N"))));
        if (i < 6)
            c.execute(QStringLiteral("INSERT INTO MEDICARE..tbMed_MedicalCaseRates (ICDCode, PackageId, Description) "
                                     "VALUES (%1, 'BENCH1', 'BENCH DIAGNOSIS')")
                          .arg(sql::quote(code)));
        if (i < 2)
            c.execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDescription, "
                                     "RVSDescription) VALUES (%1, '%2', '', %3, '', '')")
                          .arg(id)
                          .arg(i + 1)
                          .arg(sql::quote(code)));
    }
    for (int d = 1; d <= 9; ++d)
        c.execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, "
                                 "CASETYPE) VALUES (%1, 'D%2', 'DOCTOR %3', %4, %3, '%5')")
                      .arg(id)
                      .arg(d, 4, 10, QLatin1Char('0'))
                      .arg(d)
                      .arg(d * 1000)
                      .arg(d == 1 ? QStringLiteral("1") : d == 2 ? QStringLiteral("2") : QString()));
}

const bool registered = [] {
    auto window = std::make_shared<QPointer<frmHBPSCaseRate>>();
    // The Send of that order: every question answered Yes and the access code
    // given, so that only the checks and the one transaction are timed.
    auto order = std::make_shared<QPointer<frmHBPSCaseRate>>();
    bench::benchStep({QStringLiteral("send_case_rate_discharge_order"), 100, bench::WindowGroup::Windows,
                      [order](const bench::BenchAdmission& a) {
                          prepareCaseRateOrder(a);
                          *order = new frmHBPSCaseRate(frmFinal::Get().stay());
                          (*order)->Form_Load();
                          (*order)->show();
                          bench::untilIdle();
                          // The bench answers every other step's dialogs: its hooks come back after.
                          savedBoxes = setMsgBoxHook([](const QString& text, int buttons, const QString& title) {
                              return bench::answerQuestion(text, buttons, title, vbYes);
                          });
                          savedDialogs = setModalHook([](QDialog&) {
                              Shell.ValidatedUserID = QStringLiteral("BENCH");
                              return int(QDialog::Accepted);
                          });
                      },
                      [order](const bench::BenchAdmission&) { (*order)->Command1[1]->click(); },
                      [order] {
                          setMsgBoxHook(savedBoxes);
                          setModalHook(savedDialogs);
                          delete order->data();
                          *order = nullptr;
                      }});
    return bench::benchStep({QStringLiteral("dialog_case_rate_discharge_order"), 100, bench::WindowGroup::Windows,
                             prepareCaseRateOrder,
                             [window](const bench::BenchAdmission&) {
                                 *window = new frmHBPSCaseRate(frmFinal::Get().stay());
                                 if ((*window)->Form_Load())
                                     (*window)->show();
                             },
                             [window] {
                                 delete window->data();
                                 *window = nullptr;
                             }});
}();

} // namespace
