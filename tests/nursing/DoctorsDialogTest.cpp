// The patient's doctors dialog: what it loads, entry by code and from the
// list, the one statement of its save, and the side button that opens it.
#include "NursingFixture.h"

#include "components/CodeSearchDialog.h"
#include "components/Components.h"
#include "components/clsPatientSearch.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "nursing/frmDoctors.h"
#include "workspace/frmFinal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

namespace {

class DoctorsDialogTest : public NursingFixture {
protected:
    void SetUp() override
    {
        NursingFixture::SetUp();
        insert("BUILD_FILE..tbCoDoctor",
               {{"DoctorID", "D002"}, {"Lastname", "REYES"}, {"Firstname", "MARIA"}, {"Middlename", "LOPEZ"}});
        insert("BUILD_FILE..tbCoDoctor",
               {{"DoctorID", "D003"}, {"Lastname", "SANTIAGO "}, {"Firstname", "RAMON"}, {"Middlename", "DIZON"}});
        sqlite("UPDATE patient_data.tbPatient SET AttendingDr2 = 'D002', AttendingDr5 = 'D003', AttendingDr6 = 'X99', "
               "AdmittingDr = 'D002' WHERE IDNum = 'A1'");
    }
    QStringList codes(const frmDoctors& d) const
    {
        QStringList list;
        for (const QLineEdit* box : d.txtDoctor)
            list << box->text();
        return list;
    }
    QStringList names(const frmDoctors& d) const
    {
        QStringList list;
        for (const QLabel* label : d.lblDoctorName)
            list << label->text();
        return list;
    }
    // The next pick list takes its first entry (pick) or is left (none).
    void pickList(bool pick)
    {
        modal.once<CodeSearchDialog>([pick](CodeSearchDialog& d) {
            if (pick)
                QTest::keyClick(d.txtSearch, Qt::Key_Return);
            else
                d.reject();
        });
    }
};

TEST_F(DoctorsDialogTest, LoadsTheSevenDoctorsOfTheAdmission)
{
    visit("V1B", "H1", admitted());
    open();
    const PatientStay admission = frmFinal::Get().stay();
    // The component was moved to the visit meanwhile: the dialog reads its own stay.
    ASSERT_TRUE(Components.PatientSearch->ValidateAdmission("V1B"));
    frmDoctors d(admission);
    EXPECT_EQ(d.lblPatient[0]->text(), " Patient : DELA CRUZ, ROBERTO MANALO");
    EXPECT_EQ(codes(d), QStringList({"D001", "D002", "D003", "X99", "", "D002", ""}));
    EXPECT_EQ(names(d), QStringList({" CRUZ, JUAN", " REYES, MARIA LOPEZ", " SANTIAGO , RAMON DIZON", " ,  ", " ",
                                     " REYES, MARIA LOPEZ", " "}));
    EXPECT_TRUE(d.txtDoctor[0]->isReadOnly());
    EXPECT_FALSE(d.cmdDoc[0]->isEnabled());

    // A visit has no admission row: attending doctors 3 to 5 stay empty.
    open("H1", "V1B");
    frmDoctors v(frmFinal::Get().stay());
    EXPECT_EQ(codes(v).mid(2, 3), QStringList({"", "", ""}));
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(DoctorsDialogTest, ADoctorIsEnteredByCodeOrPickedFromTheList)
{
    open();
    frmDoctors d(frmFinal::Get().stay());
    d.show();
    // By code: settled, named in the picked form and locked.
    d.txtDoctor[4]->setFocus();
    QTest::keyClicks(d.txtDoctor[4], "d003");
    QTest::keyClick(d.txtDoctor[4], Qt::Key_Return);
    EXPECT_EQ(d.txtDoctor[4]->text(), "D003");
    EXPECT_EQ(d.lblDoctorName[4]->text(), "SANTIAGO, RAMON DIZON");
    EXPECT_FALSE(d.txtDoctor[4]->isEnabled());
    EXPECT_EQ(d.focusWidget(), d.cmdDoc[4]);

    // A code nobody has: emptied, the focus stays.
    d.txtDoctor[6]->setText("ZZZ");
    d.txtDoctor[6]->setFocus();
    QTest::keyClick(d.txtDoctor[6], Qt::Key_Return);
    EXPECT_TRUE(d.txtDoctor[6]->text().isEmpty());
    EXPECT_TRUE(d.txtDoctor[6]->isEnabled());
    EXPECT_EQ(d.focusWidget(), d.txtDoctor[6]);

    // From the list: leaving it locks the box as it was; a pick fills it.
    pickList(false);
    d.cmdDoc[3]->click();
    EXPECT_EQ(d.txtDoctor[3]->text(), "X99");
    EXPECT_FALSE(d.txtDoctor[3]->isEnabled());
    pickList(true); // the list is by last name: CRUZ first
    d.cmdDoc[6]->click();
    EXPECT_EQ(d.txtDoctor[6]->text(), "D001");
    EXPECT_EQ(d.lblDoctorName[6]->text(), "CRUZ, JUAN ");
}

TEST_F(DoctorsDialogTest, ARefusedPastedCodeIsQuotedWithoutItsControlAndDirectionCharacters)
{
    open();
    frmDoctors d(frmFinal::Get().stay());
    d.txtDoctor[3]->setText(QString::fromUtf16(u"\u202eX9\x1b" u"9\u2069"));
    msgbox.answer(vbOK);
    d.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text,
              "Attending Dr.4: no doctor has the code \"X99\". Correct it or empty it before saving.");
}

TEST_F(DoctorsDialogTest, APastedCodeArrivesWithoutItsControlAndDirectionCharacters)
{
    open();
    frmDoctors d(frmFinal::Get().stay());
    d.show();
    QLineEdit* box = d.txtDoctor[3];
    box->clear();
    box->setFocus();
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"X\u202eD99\aZ"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The box shows what the refusal names.
    EXPECT_EQ(box->text(), "XD99Z");
    msgbox.answer(vbOK);
    d.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text,
              "Attending Dr.4: no doctor has the code \"XD99Z\". Correct it or empty it before saving.");
}

TEST_F(DoctorsDialogTest, SaveSendsTheSevenCodesAndRefusesOneNobodyHas)
{
    open();
    recordStatements();
    frmDoctors d(frmFinal::Get().stay());
    // Attending doctor 1 goes as loaded, even when nobody has the code any more.
    sqlite("DELETE FROM build_file.tbCoDoctor WHERE DoctorID = 'D001'");
    msgbox.answer(vbOK);
    d.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text,
              "Attending Dr.4: no doctor has the code \"X99\". Correct it or empty it before saving.");
    EXPECT_TRUE(sent("sp_Nurse_Update_Patient_Doctors").isEmpty());
    EXPECT_EQ(d.result(), 0); // still open
    EXPECT_EQ(d.focusWidget(), d.txtDoctor[3]);

    d.txtDoctor[3]->clear();
    d.txtDoctor[6]->setText(" d003 ");
    msgbox.answer(vbOK);
    d.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Data successfully Save/Updated!");
    EXPECT_EQ(msgbox.last().title, "Message");
    EXPECT_EQ(sent("sp_Nurse_Update_Patient_Doctors"),
              QStringList({" STATION..sp_Nurse_Update_Patient_Doctors 'A1','D001','D002','D003','','','D002','D003'"}));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const auto row = select("SELECT AttendingDr1, AttendingDr5, AttendingDr6, ReferringDr FROM patient_data.tbPatient "
                            "WHERE IDNum = 'A1'").rows[0];
    EXPECT_EQ(row[0].toString(), "D001");
    EXPECT_EQ(row[1].toString(), "D003");
    EXPECT_TRUE(row[2].isNull());
    EXPECT_EQ(row[3].toString(), "D003");
}

TEST_F(DoctorsDialogTest, AFailedSaveKeepsTheDialogOpen)
{
    open();
    frmDoctors d(frmFinal::Get().stay());
    d.txtDoctor[3]->clear();
    server().failWhenTextContains("sp_Nurse_Update_Patient_Doctors", "Deadlock");
    msgbox.answer(vbOK);
    d.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, errorBox("Deadlock"));
    EXPECT_EQ(d.result(), 0);
    d.cmdOption[1]->click(); // Exit writes nothing
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DoctorsDialogTest, TheSideButtonOpensItAndTheHeaderFollows)
{
    open();
    modal.once<frmDoctors>([](frmDoctors& d) {
        d.txtDoctor[3]->clear();
        d.txtDoctor[5]->setText("D003");
        d.cmdOption[0]->click();
    });
    msgbox.answer(vbOK);
    ws().cmdNextPatient[10]->click();
    modal.expectAllUsed();
    EXPECT_EQ(ws().txtDoctor1->text().trimmed(), "SANTIAGO, RAMON DIZON"); // the admitting doctor
}

} // namespace
