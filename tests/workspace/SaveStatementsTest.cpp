// What the patient-data dialogs send when they save, byte for byte: the
// hospital's own procedures take their arguments by position, and which value
// goes trimmed or as typed is part of that contract.
#include "ActivityFixture.h"
#include "components/clsCurrentuser.h"
#include "support/RecordingDriver.h"
#include "workspace/frmCheckData.h"
#include "workspace/frmFinal.h"
#include "workspace/frmHtWt.h"
#include "workspace/frmPostDiet.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class SaveStatementsTest : public ActivityFixture {
protected:
    void SetUp() override
    {
        ActivityFixture::SetUp();
        recorder = std::make_shared<RecordingDriver>(*conn().driver());
        ASSERT_TRUE(user().signOn(db::Connection(recorder), TestUserId, TestAccessCode));
        // A trailing blank shows which statements take the number as it stands.
        ws().txtId->setText(QStringLiteral("A1 "));
    }

    // The statements sent that call one of the named procedures.
    QStringList callsOf(std::initializer_list<const char*> procedures) const
    {
        QStringList calls;
        for (const QString& s : recorder->sent)
            for (const char* p : procedures)
                if (s.contains(QLatin1String(p)))
                    calls << s;
        return calls;
    }

    std::shared_ptr<RecordingDriver> recorder;
};

TEST_F(SaveStatementsTest, DietChangeSendsTheOrderThenTheLogLine)
{
    frmPostDiet dlg(ws());
    dlg.txtRemarks->setPlainText(QStringLiteral("NO ADDED SALT, PATIENT'S OWN SOUP"));
    recorder->sent.clear();
    scriptSignIn("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    dlg.Command1[0]->click();

    EXPECT_EQ(callsOf({"Nurse_AppendDiet", "sp_Save_Station_Logs"}),
              QStringList({"STATION..Nurse_AppendDiet 'A1 ','H1','LS','03/08/2025 02:15:09 PM','NO ADDED SALT, "
                           "PATIENT`S OWN SOUP','DE GUZMAN, ANNA SALVADOR',''",
                           " STATION..sp_Save_Station_Logs 'A1','OLDDIET:LOW SALT DIET OLDREMARKS:NO ADDED SALT "
                           "NEWDIET: NEWREMARKS:NO ADDED SALT, PATIENT''S OWN SOUP','NURSE1','CCU'"}));
}

TEST_F(SaveStatementsTest, HeightAndWeightSendTheMeasuresThenTheLogLine)
{
    frmHtWt dlg(ws());
    dlg.txtHeight[1]->setText(QStringLiteral("172.5"));
    dlg.txtHeight[0]->setText(QStringLiteral("70"));
    scriptSignIn("NURSE1", "n1pass");
    msgbox.answer(vbOK);
    dlg.cmdOption[0]->click();

    EXPECT_EQ(callsOf({"sp_Nurse_Save_Patient_HTWT", "sp_Save_Station_Logs"}),
              QStringList({"STATION..sp_Nurse_Save_Patient_HTWT 'A1 ','172.5','70'",
                           " STATION..sp_Save_Station_Logs 'A1','OLDH:170 OLDW:72 NEWH:172.5 NEWW:70','NURSE1','CCU'"}));
}

TEST_F(SaveStatementsTest, MissingDataSendsTheTextsAsTyped)
{
    frmCheckData dlg(ws());
    dlg.txtEntry[0]->setPlainText(QStringLiteral(" ACUTE MI "));
    dlg.txtEntry[1]->setPlainText(QStringLiteral("CHEST PAIN, O'CLOCK 3 AM"));
    dlg.cmdOption[0]->click();

    EXPECT_EQ(callsOf({"Nurse_UpdatePatientHistory"}),
              QStringList({"STATION..Nurse_UpdatePatientHistory 'A1 ','LS',' ACUTE MI ','CHEST PAIN, O''CLOCK 3 AM'"}));
}

} // namespace
