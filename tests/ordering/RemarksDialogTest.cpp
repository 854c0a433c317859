// The remarks dialog: the Stat default by the catalogue and the server's
// clock, "In AM Pick UP", the reason and specimen rules of Enter, the portable
// machine, Esc, the keys of the two boxes and the transplant and dialysis
// status stored by Enter.
#include "OrderingFixture.h"

#include "controls/Modal.h"
#include "hospitaldb/Server.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

class RemarksDialogTest : public OrderingFixture {
protected:
    void SetUp() override
    {
        OrderingFixture::SetUp();
        statExam("STY", "Y");
        statExam("STN", "N");
        statExam("STE", "");
        statExam("STX", QVariant());
        insert("BUILD_FILE..tbCoLabSpecimen", {{"SpecimenID", "SER"}, {"Specimen", "Serum"}});
        insert("BUILD_FILE..tbCoLabSpecimen", {{"SpecimenID", "PLA"}, {"Specimen", "Plasma"}});
        labExam("ONE", "ONE SPECIMEN", "CHE");
        labExam("TWO", "TWO SPECIMENS", "SER");
        specimen("ONE", "SER");
        specimen("TWO", "SER");
        specimen("TWO", "PLA");
        openAdmission({{"transplantID", "1"}, {"dialysisID", "2"}});
    }

    void statExam(const QString& code, const QVariant& stat)
    {
        insert("BUILD_FILE..tbCoLabExam", {{"LabexamID", code}, {"LabExam", code}, {"stat", stat}});
    }
    void specimen(const QString& exam, const QString& code)
    {
        insert("BUILD_FILE..tbCoLabExamSpecimen", {{"LabexamID", exam}, {"SpecimenID", code}});
    }
    // The dialog loaded as its callers load it.
    std::unique_ptr<frmRemarks> load(const QString& dept, const QString& exam = QString())
    {
        frmRemarks::DeptID = dept;
        frmRemarks::ExamID = exam;
        return std::make_unique<frmRemarks>(frmFinal::Get());
    }
    // Loads and shows it; `script` drives it.
    void run(const QString& dept, const QString& exam, std::function<void(frmRemarks&)> script)
    {
        modal.once<frmRemarks>(std::move(script));
        showModal(*load(dept, exam));
    }
    static void clickSpecimen(frmRemarks& d, int row)
    {
        FlexGrid& g = *d.mshflexSpecimen;
        const QModelIndex cell = g.model()->index(row - g.FixedRows(), 2 - g.FixedCols());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(cell).center());
    }
};

TEST_F(RemarksDialogTest, StatDefaultFollowsTheCatalogueAndTheServersClock)
{
    const QDateTime friday5pm(QDate(2025, 3, 7), QTime(17, 0, 0));
    const QDateTime fridayAfter5 = friday5pm.addSecs(1);
    const QDateTime fridayMorning(QDate(2025, 3, 7), QTime(9, 0));
    const QDateTime saturdayMorning(QDate(2025, 3, 8), QTime(9, 0));
    const struct {
        const char *dept, *exam;
        QDateTime now;
        bool stat, routineEnabled, statEnabled;
    } cases[] = {
        {"LB", "STY", fridayMorning, true, false, true},
        {"LB", "STN", saturdayMorning, false, true, false},
        {"LB", "STE", friday5pm, false, true, true}, // 17:00:00 is not past five
        {"LB", "STE", fridayAfter5, true, true, true},
        {"LB", "STE", saturdayMorning, true, true, true},
        {"LB", "STX", fridayMorning, false, true, true}, // a null rule is no rule
        {"LB", "STX", saturdayMorning, true, true, true},
        {"LB", "NONE", saturdayMorning, false, true, true}, // not in the catalogue
        {"XR", "STY", fridayAfter5, false, true, true},     // only the laboratory has a rule
        {"US", "", saturdayMorning, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dept) + " " + c.exam + " " + c.now.toString(Qt::ISODate).toStdString());
        server().setFixedClock(c.now);
        const auto d = load(c.dept, c.exam);
        EXPECT_EQ(d->Option1[1]->isChecked(), c.stat);
        EXPECT_EQ(d->Option1[0]->isChecked(), !c.stat);
        EXPECT_EQ(d->Option1[0]->isEnabled(), c.routineEnabled);
        EXPECT_EQ(d->Option1[1]->isEnabled(), c.statEnabled);
        EXPECT_EQ(d->windowTitle(), "Remarks Entry");
    }
}

TEST_F(RemarksDialogTest, AMPickUpSelectsRoutineAndUntickingGivesTheStatDefaultBack)
{
    run("LB", "STY", [](frmRemarks& d) {
        ASSERT_TRUE(d.Option1[1]->isChecked());
        QTest::keyClicks(d.txtRemarks, "urgent");
        d.chkAMPickUp->click();
        EXPECT_TRUE(d.Option1[0]->isChecked());
        EXPECT_FALSE(d.Option1[1]->isEnabled());
        EXPECT_EQ(d.txtRemarks->toPlainText(), "In AM PICK UP");
        EXPECT_TRUE(RemarksResult.AMPickUp);

        d.chkAMPickUp->click();
        EXPECT_EQ(d.txtRemarks->toPlainText(), "");
        EXPECT_TRUE(d.Option1[1]->isChecked()); // the catalogue's "Y" again
        EXPECT_FALSE(d.Option1[0]->isEnabled());
        EXPECT_FALSE(RemarksResult.AMPickUp);

        d.chkAMPickUp->click();
        d.Command1->click();
    });
    EXPECT_TRUE(RemarksResult.AMPickUp);
    EXPECT_EQ(RemarksResult.StatRequest, "N");
    EXPECT_EQ(RemarksResult.RequestRemarks, "In AM PICK UP");

    // Routine empties the remarks; Stat does not bring them back.
    run("LB", "STE", [](frmRemarks& d) {
        ASSERT_TRUE(d.Option1[1]->isChecked()); // Saturday
        QTest::keyClicks(d.txtRemarks, "chest pain");
        d.Option1[0]->click();
        EXPECT_EQ(d.txtRemarks->toPlainText(), "");
        QTest::keyClicks(d.txtRemarks, "later");
        d.Option1[1]->click();
        EXPECT_EQ(d.txtRemarks->toPlainText(), "LATER");
        d.Command1->click();
    });
    EXPECT_EQ(RemarksResult.StatRequest, "Y");
    EXPECT_EQ(RemarksResult.RequestRemarks, "LATER");
    EXPECT_FALSE(RemarksResult.AMPickUp);
}

TEST_F(RemarksDialogTest, ReasonIsRequiredForImagingWhereTheSiteOrTheSettingSaysSo)
{
    const struct {
        const char* site;
        bool required;
        const char *dept, *reason;
        bool refused;
    } cases[] = {
        {"", false, "XR", "", false},         {"VXT", false, "XR", "   ", true}, {" vxt", false, "US", "", true},
        {"KWDT", true, "CT", "", true},       {"", true, "MI", "", true},       {"", true, "MR", "", true},
        {"", true, "LB", "", false},          {"", true, "HS", "", false},
        {"", true, "US", "r/o gallstones", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.site) + "/" + (c.required ? "on" : "off") + "/" + c.dept);
        Shell.SiteCode = c.site;
        HospitalSettings.RequireRadioReason = c.required;
        RemarksResult.ProcedureReason = "EARLIER";
        msgbox.clear();
        if (c.refused)
            msgbox.answer(vbOK);
        run(c.dept, "ONE", [&](frmRemarks& d) {
            QTest::keyClicks(d.txtReason, c.reason);
            d.Command1->click();
            EXPECT_EQ(d.isVisible(), c.refused);
            if (c.refused) {
                EXPECT_EQ(d.focusWidget(), d.txtReason);
                QTest::keyClick(d.txtReason, Qt::Key_Escape);
            }
        });
        if (c.refused) {
            ASSERT_EQ(msgbox.shown().size(), 1u);
            EXPECT_EQ(msgbox.last().text, "Please enter reason of procedure.");
            EXPECT_EQ(msgbox.last().buttons, vbCritical);
            EXPECT_EQ(msgbox.last().title, "Notification");
            EXPECT_EQ(RemarksResult.ProcedureReason, "EARLIER");
        } else {
            EXPECT_TRUE(msgbox.shown().empty());
            EXPECT_EQ(RemarksResult.ProcedureReason, QString(c.reason).toUpper());
        }
    }
}

TEST_F(RemarksDialogTest, SpecimenNoneOneOrPickedFromTheList)
{
    run("LB", "STE", [](frmRemarks& d) {
        EXPECT_EQ(d.lblSpecimen[1]->text(), "None");
        EXPECT_EQ(RemarksResult.SpecimenCode(), "0");
        d.Command1->click();
    });
    EXPECT_EQ(RemarksResult.SpecimenCode(), "0");

    run("LB", "ONE", [](frmRemarks& d) {
        EXPECT_EQ(d.lblSpecimen[1]->text(), "Serum");
        d.cmdSpecimen->click();
        EXPECT_FALSE(d.Picture1->isVisible());
        d.Command1->click();
    });
    EXPECT_EQ(RemarksResult.SpecimenCode(), "SER");

    msgbox.answer(vbOK);
    run("LB", "TWO", [this](frmRemarks& d) {
        EXPECT_EQ(d.lblSpecimen[1]->text(), "");
        EXPECT_EQ(RemarksResult.SpecimenCode(), "");
        ASSERT_TRUE(d.Picture1->isVisible());
        EXPECT_EQ(d.mshflexSpecimen->Rows(), 3);
        EXPECT_EQ(d.mshflexSpecimen->TextMatrix(0, 2), "List of Specimens");

        // A click on the window's free area puts the list away; Enter without
        // a pick brings it back.
        QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(d.width() - 5, d.height() - 5));
        EXPECT_FALSE(d.Picture1->isVisible());
        d.Command1->click();
        EXPECT_EQ(msgbox.last().text, "Please select specimen.");
        EXPECT_EQ(msgbox.last().buttons, vbExclamation);
        EXPECT_EQ(msgbox.last().title, "Notification");
        ASSERT_TRUE(d.Picture1->isVisible());

        const int row = d.mshflexSpecimen->TextMatrix(1, 1) == "SER" ? 1 : 2;
        clickSpecimen(d, row);
        EXPECT_FALSE(d.Picture1->isVisible());
        EXPECT_EQ(d.lblSpecimen[1]->text(), "Serum");
        d.Command1->click();
    });
    EXPECT_EQ(RemarksResult.SpecimenCode(), "SER");
    EXPECT_FALSE(RemarksResult.RemarksCancelled);
}

TEST_F(RemarksDialogTest, EscAnywhereCancelsAndKeepsThePreviousAnswers)
{
    run("XR", "", [](frmRemarks& d) {
        d.Option1[1]->click();
        QTest::keyClicks(d.txtRemarks, "first");
        QTest::keyClicks(d.txtReason, "reason one");
        d.chkPortable->click();
        d.Command1->click();
    });
    EXPECT_EQ(frmRemarks::DeptID, ""); // Enter empties both inputs
    ASSERT_FALSE(RemarksResult.RemarksCancelled);

    run("XR", "LIPP", [](frmRemarks& d) {
        QTest::keyClicks(d.txtRemarks, "second");
        QTest::keyClicks(d.txtReason, "reason two");
        d.chkPortable->click();
        d.chkAMPickUp->click();
        QTest::keyClick(d.txtReason, Qt::Key_Escape);
    });
    EXPECT_TRUE(RemarksResult.RemarksCancelled);
    EXPECT_EQ(RemarksResult.StatRequest, "Y");
    EXPECT_EQ(RemarksResult.ProcedureReason, "REASON ONE");
    EXPECT_EQ(RemarksResult.RequestRemarks, "");
    EXPECT_FALSE(RemarksResult.UsePortable);
    EXPECT_TRUE(RemarksResult.AMPickUp);
    EXPECT_EQ(frmRemarks::DeptID, "XR"); // Esc leaves both inputs
    EXPECT_EQ(frmRemarks::ExamID, "LIPP");

    // From the specimen list too.
    RemarksResult.RemarksCancelled = false;
    run("LB", "TWO", [](frmRemarks& d) {
        ASSERT_TRUE(d.Picture1->isVisible());
        d.mshflexSpecimen->setFocus();
        QTest::keyClick(d.mshflexSpecimen, Qt::Key_Escape);
    });
    EXPECT_TRUE(RemarksResult.RemarksCancelled);
}

TEST_F(RemarksDialogTest, PortableMachineOnlyForXrayAndUltrasound)
{
    for (const char* dept : {"LB", "XR", "US", "CT", "HS", "MI"}) {
        SCOPED_TRACE(dept);
        const bool offered = QString(dept) == "XR" || QString(dept) == "US";
        run(dept, "ONE", [&](frmRemarks& d) {
            EXPECT_EQ(d.chkPortable->isVisible(), offered);
            EXPECT_EQ(d.chkPortable->text(), "Use Portable Machine");
            if (offered)
                d.chkPortable->click();
            d.Command1->click();
        });
        EXPECT_EQ(RemarksResult.UsePortable, offered);
    }
}

TEST_F(RemarksDialogTest, EnterStoresTheTransplantAndDialysisStatusAtOnce)
{
    // The header load read them: "Transplant" and "Post-Dialysis".
    ASSERT_EQ(Shell.TransplantText, "Transplant");
    sqlite("UPDATE patient_data.tbPatient2 SET transplantID = '0', dialysisID = '0' WHERE IDNum = '2510233'");
    run("US", "", [](frmRemarks& d) {
        EXPECT_EQ(d.cboTransplant->currentText(), "Transplant");
        EXPECT_EQ(d.cboDialysis->currentText(), "Post-Dialysis");
        d.Command1->click();
    });
    EXPECT_EQ(select("SELECT transplantID, dialysisID FROM patient_data.tbPatient2").rows,
              (std::vector<std::vector<QVariant>>{{"1", "2"}}));
    EXPECT_EQ(RemarksResult.TransplantCode(), "1");
    EXPECT_EQ(RemarksResult.DialysisCode(), "2");

    // A non-transplant admission's text matches no entry of the list: the code stays.
    sqlite("UPDATE patient_data.tbPatient2 SET transplantID = '0', dialysisID = '1' WHERE IDNum = '2510233'");
    frmFinal::Get().LoadPatientHeader();
    ASSERT_EQ(Shell.TransplantText, "Non_Transplant");
    run("XR", "", [](frmRemarks& d) { d.Command1->click(); });
    EXPECT_EQ(RemarksResult.TransplantCode(), "0");
    EXPECT_EQ(RemarksResult.DialysisCode(), "1");
    EXPECT_EQ(select("SELECT transplantID, dialysisID FROM patient_data.tbPatient2").rows,
              (std::vector<std::vector<QVariant>>{{"0", "1"}}));
}

TEST_F(RemarksDialogTest, BoxesTakeCapitalsWithoutApostrophesUpToTheirLength)
{
    run("HS", "", [](frmRemarks& d) {
        QTest::keyClicks(d.txtRemarks, "o'neil's ecg");
        QTest::keyClick(d.txtRemarks, Qt::Key_Return);
        QTest::keyClicks(d.txtRemarks, "ok");
        QTest::keyClicks(d.txtReason, QString(120, 'x'));
        EXPECT_EQ(d.txtReason->toPlainText().size(), 100);
        d.Command1->click();
    });
    EXPECT_EQ(RemarksResult.RequestRemarks, "ONEILS ECG\r\nOK");
    EXPECT_EQ(RemarksResult.ProcedureReason, QString(100, 'X'));
}

TEST_F(RemarksDialogTest, EnterOnTheFocusedButtonPressesIt)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        RemarksResult.RemarksCancelled = true;
        bool closed = false;
        run("XR", "", [&](frmRemarks& d) {
            QTest::keyClicks(d.txtRemarks, "portable");
            QTest::keyClick(d.txtRemarks, Qt::Key_Return); // in a box, still a new line
            d.Command1->setFocus();
            QTest::keyClick(d.Command1, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            closed = !d.isVisible();
            if (!closed)
                d.reject();
        });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(RemarksResult.RemarksCancelled);
        EXPECT_EQ(RemarksResult.RequestRemarks, "PORTABLE\r\n");
    }
}

TEST_F(RemarksDialogTest, OpensWithTheFocusInTheRemarks)
{
    std::unique_ptr<frmRemarks> d = load("LB", "ONE");
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    EXPECT_EQ(QApplication::focusWidget(), d->txtRemarks);
    QTest::keyClicks(QApplication::focusWidget(), "fasting");
    EXPECT_EQ(d->txtRemarks->toPlainText(), "FASTING");
    d->hide();
}

TEST_F(RemarksDialogTest, FailuresAreReportedAndHandNothingBack)
{
    // The specimen look-up of the load: the dialog is not shown.
    server().failWhenTextContains("sp_Nurse_GetLabExam_Specimen", "specimens unreadable");
    msgbox.answer(vbOK);
    const auto d = load("LB", "ONE");
    EXPECT_FALSE(d->loaded());
    EXPECT_TRUE(RemarksResult.RemarksCancelled);
    EXPECT_EQ(msgbox.last().text, "specimens unreadable\n\nPlease notify your IT department.");
    EXPECT_EQ(msgbox.last().title, "Notification");
    server().clearFaults();

    // Storing the status: the dialog stays open, nothing is handed back.
    RemarksResult.RemarksCancelled = false;
    RemarksResult.StatRequest = "N";
    server().failWhenTextContains("sp_Nurse_Update_OtherInfo");
    msgbox.answer(vbOK);
    run("XR", "", [](frmRemarks& d) {
        d.Option1[1]->click();
        d.Command1->click();
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.txtRemarks, Qt::Key_Escape);
    });
    EXPECT_EQ(RemarksResult.StatRequest, "N");
    EXPECT_TRUE(RemarksResult.RemarksCancelled);
    EXPECT_EQ(frmRemarks::DeptID, "XR");
}

} // namespace
