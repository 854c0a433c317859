// The receivable update on the generated hospital: the stay search by last
// name (about a hundred stays, coloured) and by admission number, the list of
// one stay's posted charges, and a save of ten late-charge lines.
#include "WindowBench.h"

#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "hospitaldb/Server.h"
#include "db/Recordset.h"
#include "receivables/ReceivablesState.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "shell/globals.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

MsgBoxHook savedBoxes;
ModalHook savedDialogs;

QPointer<frmRecievable> window;
QPointer<frmSearchRecievable> search;
QString stayId, stayHosp, lastName, slipTaken;

// The first value of a query, in T-SQL or (sqlite) as the server's own SQL.
QString first(const QString& query, bool sqlite = false)
{
    if (sqlite) {
        const db::ResultSet r = Components.CurrentUser->embeddedServer()->querySqlite(query);
        return r.rows.empty() ? QString() : r.rows[0][0].toString().trimmed();
    }
    db::Recordset rs = sharedConnection().open(query);
    return rs.eof() ? QString() : rs[0].text();
}

// The window open on a discharged stay with about sixty posted CCU charges (a
// long stay's list), and the last name nearest to a hundred discharged stays.
void ensureWindow()
{
    if (!window) {
        window = new frmRecievable;
        window->show();
        search = new frmSearchRecievable(window);
    }
    if (stayId.isEmpty()) {
        stayId = first(QStringLiteral("SELECT p.IDNum FROM patient_data.tbPatient p JOIN billing.tbBillDailyBill b "
                                      "ON b.IDNum = p.IDNum WHERE p.DischargeDate IS NOT NULL AND b.StationID = 'CCU' "
                                      "GROUP BY p.IDNum ORDER BY abs(count(*) - 60), p.IDNum LIMIT 1"),
                       true);
        stayHosp = first(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '%1'").arg(stayId));
        lastName = first(QStringLiteral("SELECT m.LastName FROM patient_data.tbMaster m JOIN patient_data.tbPatient p "
                                        "ON p.HospNum = m.HospNum WHERE p.DischargeDate IS NOT NULL GROUP BY m.LastName "
                                        "ORDER BY abs(count(*) - 100), m.LastName LIMIT 1"),
                         true);
        sharedConnection().execute(
            QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET IsReceivableUpdate = 1 WHERE IDNum = '%1'").arg(stayId));
        Receivables.ReceivableIDNum = stayId;
        Receivables.ReceivableHospNum = stayHosp;
        window->LoadReceivableHeader();
        window->Command1[0]->setEnabled(true); // as "Search Patient" leaves it
        search->txtSearch[0]->setText(lastName);
        search->SearchReceivablePatients();
        qInfo("receivable bench: stay %s, last name %s (%d stays)", qPrintable(stayId), qPrintable(lastName),
              search->MSHFlexList->Rows() - 1);
    }
}

void tenLines()
{
    FlexGrid& g = *window->mshflexEntry;
    g.setRows(11);
    const char* codes[] = {"ICMO", "ICIP", "ICSP", "ICDF", "ICCV", "ICTP", "ICCP", "ICBT", "ICNG", "ICXX"};
    for (int r = 1; r <= 10; ++r) {
        const QStringList cells{"IC", QString::fromLatin1(codes[r - 1]) + QString::number(r), "SERVICE " + QString::number(r),
                                "1", "500", "500", "", "1310-IC-01"};
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(r, c + 1, cells[c]);
    }
}

const bool registered = [] {
    bench::benchStep({QStringLiteral("receivable_search_last_name"), 100, bench::WindowGroup::Windows,
                      [](const bench::BenchAdmission&) {
                          ensureWindow();
                          search->txtSearch[0]->setText(lastName);
                      },
                      [](const bench::BenchAdmission&) { search->SearchReceivablePatients(); },
                      {}});
    bench::benchStep({QStringLiteral("receivable_search_admission"), 5, bench::WindowGroup::Windows,
                      [](const bench::BenchAdmission&) {
                          ensureWindow();
                          search->txtSearch[2]->setText(stayId);
                      },
                      [](const bench::BenchAdmission&) { search->SearchReceivablePatients(); },
                      {}});
    bench::benchStep({QStringLiteral("receivable_list_one_stay"), 5, bench::WindowGroup::Windows,
                      [](const bench::BenchAdmission&) { ensureWindow(); },
                      [](const bench::BenchAdmission&) { window->Get_Charges(); },
                      {}});
    bench::benchStep(
        {QStringLiteral("receivable_save_10_lines"), 100, bench::WindowGroup::Windows,
         [](const bench::BenchAdmission&) {
             ensureWindow();
             tenLines();
             // The bench answers every other step's dialogs: its hooks come back after.
             savedBoxes = setMsgBoxHook([](const QString& text, int buttons, const QString& title) {
                 return bench::answerQuestion(text, buttons, title, vbYes);
             });
             savedDialogs = setModalHook([](QDialog&) {
                 Shell.ValidatedUserID = Components.CurrentUser->EmployeeCode();
                 Shell.ValidatedUserName = QStringLiteral("BENCH");
                 return int(QDialog::Accepted);
             });
             slipTaken = first(QStringLiteral("SELECT Chargeslip FROM STATION..tbCCUChargeSlip"));
         },
         [](const bench::BenchAdmission&) { window->Command1[0]->click(); },
         [] {
             setMsgBoxHook(savedBoxes);
             setModalHook(savedDialogs);
             // What the save wrote goes again, so every run saves the same.
             const QString slip = QStringLiteral("C") + slipTaken.trimmed() + QStringLiteral("A");
             sharedConnection().execute(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE Refnum = '%1'").arg(slip));
             bench::closeReportViewers();
         }});
    return true;
}();

} // namespace
