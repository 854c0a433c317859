// Posting a new diet: the pick list of the code search, the save with its log
// line in one transaction.
#include "ActivityFixture.h"
#include "components/CodeSearchDialog.h"
#include "controls/Modal.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/frmFinal.h"
#include "workspace/frmPostDiet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Adds two helpers to ActivityFixture for posting a diet to admission A1: one scripts the code
// search, the other reads back the diet code that was saved.
class DietChangeTest : public ActivityFixture {
protected:
    // The next pick list narrows to `typed` and takes the entry under the cursor.
    void scriptPick(const QString& typed, int downs = 0)
    {
        // modal.once only registers a handler for the next CodeSearchDialog. It must therefore be
        // called before the click that opens the dialog, and the handler then runs while that
        // click is still in progress.
        modal.once<CodeSearchDialog>([typed, downs](CodeSearchDialog& d) {
            QTest::keyClicks(d.txtSearch, typed);
            // Each Down moves the cursor one entry past the first match. With the default of zero,
            // Return takes the first entry the typed text leaves.
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(d.txtSearch, Qt::Key_Down);
            QTest::keyClick(d.txtSearch, Qt::Key_Return);
        });
    }
    // Expects a tbPatient2 row for IDNum 'A1' and returns its DietID as text, for example "LS"
    // before a save and "DM" after the diabetic diet is posted.
    QString patientDiet()
    {
        return select("SELECT DietID FROM patient_data.tbPatient2 WHERE IDNum = 'A1'").rows[0][0].toString();
    }
};

// The fixture's admission A1 starts on LOW SALT DIET (code LS) with the remark NO ADDED SALT, so
// the log line can be checked against those old values.
TEST_F(DietChangeTest, APickedDietIsSavedWithItsOrderAndLogLine)
{
    frmPostDiet dlg(ws());
    EXPECT_EQ(dlg.txtOldDiet->text(), "LOW SALT DIET");
    EXPECT_EQ(dlg.txtDietCode->text(), "LS");
    EXPECT_EQ(dlg.txtRemarks->toPlainText(), "NO ADDED SALT");

    scriptPick("diab"); // narrows the list to one diet
    dlg.cmdSearchDiet->click();
    EXPECT_EQ(dlg.txtNewDiet->text(), "DIABETIC DIET");
    EXPECT_EQ(dlg.txtRemarks->toPlainText(), "1800 KCAL"); // the catalogue's remarks replace the typed ones
    // The trailing backquote is typed on purpose. The order row and the log line both keep it
    // exactly as entered.
    dlg.txtRemarks->setPlainText("1800 KCAL, NO SWEETS`");
    dlg.chkExtraMeal->setChecked(true);

    // The access-code dialog is answered as NURSE1. The log stores that user ID, while the order's
    // UserName holds the user's full name.
    scriptSignIn("NURSE1", "n1pass");
    // Queues OK as the answer to the success message box that the save shows.
    msgbox.answer(vbOK);
    dlg.Command1[0]->click();

    EXPECT_EQ(msgbox.last().text, "Successfully updated patient's diet.");
    EXPECT_EQ(patientDiet(), "DM");
    const db::ResultSet order =
        select("SELECT DietID, OrderDate, Remarks, UserName, ExtraMeal FROM patient_data.tbDietOrder");
    ASSERT_EQ(order.rows.size(), 1u);
    // OrderDate is the fixture's fixed clock, not the wall time, so an exact comparison works.
    EXPECT_EQ(order.rows[0][1].toDateTime(), fixedNow());
    EXPECT_EQ(order.rows[0][2].toString(), "1800 KCAL, NO SWEETS`");
    EXPECT_EQ(order.rows[0][3].toString(), "DE GUZMAN, ANNA SALVADOR");
    EXPECT_EQ(order.rows[0][4].toString(), "Y");
    const db::ResultSet log = select("SELECT Idnum, Remarks, UserID, StationID FROM station.tbStationLogs");
    ASSERT_EQ(log.rows.size(), 1u);
    // The log remark joins four labelled parts with single spaces: OLDDIET, OLDREMARKS, NEWDIET
    // and NEWREMARKS.
    EXPECT_EQ(log.rows[0][1].toString(), "OLDDIET:LOW SALT DIET OLDREMARKS:NO ADDED SALT NEWDIET:DIABETIC DIET "
                                         "NEWREMARKS:1800 KCAL, NO SWEETS`");
    EXPECT_EQ(log.rows[0][2].toString(), "NURSE1");
    EXPECT_EQ(log.rows[0][3].toString(), "CCU");
    EXPECT_EQ(ws().txtAdiet->text(), "DIABETIC DIET");
    EXPECT_EQ(ws().txtAdiet->cursorPosition(), 0); // shown from its first character
    EXPECT_EQ(ws().txtAdiet->toolTip(), "DIABETIC DIET");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The remarks box stops at 255 characters. The 250 'A's plus "BCDEF" fill it, so "GHIJ" is
// refused, and the save stores all 255 characters with nothing cut.
TEST_F(DietChangeTest, RemarksTakeNoMoreThanTheColumnHoldsAndSaveWhole)
{
    frmPostDiet dlg(ws());
    scriptPick("diab");
    dlg.cmdSearchDiet->click();
    dlg.txtRemarks->clear();
    QTest::keyClicks(dlg.txtRemarks, QString(250, 'A'));
    QTest::keyClicks(dlg.txtRemarks, "BCDEFGHIJ"); // ten past the column's 255
    EXPECT_EQ(dlg.txtRemarks->toPlainText(), QString(250, 'A') + "BCDEF");

    scriptSignIn("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    dlg.Command1[0]->click();
    EXPECT_EQ(msgbox.last().text, "Successfully updated patient's diet.");
    EXPECT_EQ(select("SELECT Remarks FROM patient_data.tbDietOrder").rows[0][0].toString(),
              QString(250, 'A') + "BCDEF");
}

// The "soft" catalogue entry has an apostrophe in its remarks. tbPatient2 stores it with a
// backquote in its place, while the log line ends with the apostrophe unchanged.
TEST_F(DietChangeTest, AnApostropheFromTheCatalogueReachesTheLogIntact)
{
    frmPostDiet dlg(ws());
    scriptPick("soft");
    dlg.cmdSearchDiet->click();
    scriptSignIn("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    dlg.Command1[0]->click();
    EXPECT_EQ(patientDiet(), "SF");
    EXPECT_EQ(select("SELECT DietRemarks FROM patient_data.tbPatient2 WHERE IDNum = 'A1'").rows[0][0].toString(),
              "PATIENT`S CHOICE");
    EXPECT_TRUE(select("SELECT Remarks FROM station.tbStationLogs").rows[0][0].toString().endsWith(
        "NEWREMARKS:PATIENT'S CHOICE"));
}

// With the patient row deleted the dialog has no current diet code. Save then opens the diet list
// instead of the access-code dialog, and rejecting that list writes no order.
TEST_F(DietChangeTest, WithoutADietCodeSaveOpensTheDietListInstead)
{
    sqlite("DELETE FROM patient_data.tbPatient2");
    frmPostDiet dlg(ws());
    EXPECT_EQ(dlg.txtDietCode->text(), "");
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { d.reject(); });
    dlg.Command1[0]->click();
    EXPECT_EQ(modal.shown(), QStringList{"CodeSearchDialog"}); // no access-code dialog
    EXPECT_EQ(count("patient_data.tbDietOrder"), 0);
}

// The fault fires only on the log procedure, which runs after the diet update. The transaction
// must undo the diet, leave no order, close itself and keep the header and dialog unchanged.
TEST_F(DietChangeTest, AFailingLogLineUndoesTheDietAndKeepsTheDialogOpen)
{
    frmPostDiet dlg(ws());
    scriptPick("diab");
    dlg.cmdSearchDiet->click();
    scriptSignIn("NURSE1", "n1pass");
    server().failWhenTextContains("sp_Save_Station_Logs", "Log is full");
    msgbox.answer(vbOK);
    dlg.Command1[0]->click();

    // The fixed prefix and the server's message are separated by two spaces, and the box has no
    // icon.
    EXPECT_EQ(msgbox.last().text, "Error While Saving New Diet  Log is full");
    EXPECT_EQ(msgbox.last().icon(), 0);
    EXPECT_EQ(patientDiet(), "LS");
    EXPECT_EQ(count("patient_data.tbDietOrder"), 0);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(ws().txtAdiet->text(), "LOW SALT DIET");
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

// The clock query fails before the access code is asked for, so one error box appears and no modal
// dialog opens.
TEST_F(DietChangeTest, AnErrorBeforeTheTransactionIsReportedWithoutARollback)
{
    frmPostDiet dlg(ws());
    server().failWhenTextContains("GETDATE", "Clock unavailable");
    msgbox.answer(vbOK);
    dlg.Command1[0]->click(); // the current code is kept: straight to the save
    EXPECT_EQ(msgbox.texts(), QStringList{"Error While Saving New Diet  Clock unavailable"});
    EXPECT_TRUE(modal.shown().isEmpty());
}

// A failing catalogue query shows the server text plus the IT notice. The code and remarks boxes
// keep their loaded values.
TEST_F(DietChangeTest, AFailingDietListIsReportedAndTheEntriesStay)
{
    frmPostDiet dlg(ws());
    server().failWhenTextContains("tbCoDiet", "Catalogue offline");
    msgbox.answer(vbOK);
    dlg.cmdSearchDiet->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Catalogue offline\n\nPlease notify your IT department."});
    EXPECT_EQ(dlg.txtDietCode->text(), "LS");
    EXPECT_EQ(dlg.txtRemarks->toPlainText(), "NO ADDED SALT");
}

// When no user signs in, the save stops silently: no order, no log line and no message box.
TEST_F(DietChangeTest, NoActingUserWritesNothing)
{
    frmPostDiet dlg(ws());
    scriptNoSignIn();
    dlg.Command1[0]->click();
    EXPECT_EQ(count("patient_data.tbDietOrder"), 0);
    EXPECT_EQ(count("station.tbStationLogs"), 0);
    EXPECT_TRUE(msgbox.shown().empty());
}

// A catalogue entry longer than the header box, together with right 6, lets the side button open
// the diet dialog through a temporary subsystem opener.
TEST_F(DietChangeTest, AfterTheSideButtonTheHeaderShowsTheNewDietFromItsStart)
{
    insert("BUILD_FILE..tbCoDiet", {{"DietID", "DM15"}, {"Diet", "DIABETIC DIET, 1500 KCAL"}, {"Remarks", ""}});
    grantRights({6});
    // At 60 pixels the box cannot show the whole name, so the cursor position decides which end is
    // visible.
    ws().txtAdiet->resize(60, ws().txtAdiet->height()); // narrower than the name, as in the header
    const SubsystemWindowOpener previous =
        registerSubsystemWindow("frmPostDiet", [this](const SubsystemWindowInputs&) -> QWidget* {
            frmPostDiet dlg(ws());
            showModal(dlg);
            return nullptr;
        });
    modal.once<frmPostDiet>([this](frmPostDiet& dlg) {
        scriptPick("1500");
        dlg.cmdSearchDiet->click();
        scriptSignIn("NURSE1", "n1pass");
        msgbox.answer(vbOK);
        dlg.Command1[0]->click();
    });
    ws().cmdNextPatient[3]->click();
    // Puts back the opener that registerSubsystemWindow returned, so later tests see the original
    // frmPostDiet window.
    registerSubsystemWindow("frmPostDiet", previous);

    // The dialogs appear in this order: the diet dialog, then its code search, then the
    // access-code dialog.
    EXPECT_EQ(modal.shown(), (QStringList{"frmPostDiet", "CodeSearchDialog", "frmTransaction_UserValidation"}));
    EXPECT_EQ(patientDiet(), "DM15");
    EXPECT_EQ(ws().txtAdiet->text(), "DIABETIC DIET, 1500 KCAL");
    EXPECT_EQ(ws().txtAdiet->cursorPosition(), 0); // "DIABETIC ...", not "... 1500 KCAL"
}

} // namespace
