// The pharmacy transcription notes: the entry's look-ups, dosage and
// quantity, deleting lines, the save under one number, and the status list.
#include "PharmacyFixture.h"

#include "components/CodeSearchDialog.h"
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "hospitaldb/Server.h"
#include "pharmacy/PharmacyStatements.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/frmTranscriptionStatus.h"
#include "shell/settings.h"
#include "support/LongEntryGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TranscriptionTest : public PharmacyFixture {
protected:
    void TearDown() override
    {
        window.reset();
        PharmacyFixture::TearDown();
    }
    frmTranscription& open()
    {
        window = std::make_unique<frmTranscription>(ws());
        window->show();
        return *window;
    }
    void enter(const QString& text)
    {
        window->txtEntry->setText(text);
        QTest::keyClick(window->txtEntry, Qt::Key_Return);
    }
    FlexGrid& grid() { return *window->mshflexEntry; }
    QStringList line(int r)
    {
        QStringList cells;
        for (int c = 1; c <= 8; ++c)
            cells << grid().TextMatrix(r, c);
        return cells;
    }
    // A complete line of an item: code, dosage, quantity.
    void addLine(const QString& code, const QString& dosage, const QString& quantity)
    {
        enter(code);
        enter(dosage);
        enter(quantity);
        enter("");
    }
    QStringList notes()
    {
        QStringList out;
        for (const auto& r : select("SELECT TransNum, ItemID, Amount, QuantityText, DosageID, UserID, DoctorCode, "
                                    "GenericFlag, RoomID, Remarks FROM station.tbNurseTranscriptionNotes ORDER BY LineID")
                                 .rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    }
    int counter()
    {
        return select("SELECT AssessmentNum FROM billing.tbAssessmentNum").rows.at(0).at(0).toInt();
    }
    std::unique_ptr<frmTranscription> window;
};

TEST_F(TranscriptionTest, AnItemCodeFillsTheLineAndDosageAndQuantityPriceIt)
{
    frmTranscription& w = open();
    EXPECT_EQ(w.txtPatient->text(), "DELA CRUZ, ROBERTO");
    EXPECT_EQ(w.txtRoom->text(), "CCU-01");
    EXPECT_TRUE(w.txtId->isReadOnly());
    EXPECT_FALSE(w.txtStatus->isReadOnly());

    enter("10001");
    EXPECT_EQ(line(1), (QStringList{"10001", "ASPIRIN 80 MG", "", "", "3.5", "", "0", "3.5"}));
    EXPECT_EQ(grid().Col(), 3); // the description is locked: on to the dosage
    enter("BID");
    EXPECT_EQ(line(1).mid(2, 3), (QStringList{"BID", "2", "7"})); // the dosage's frequency, priced
    EXPECT_EQ(grid().Rows(), 3);                                  // complete: a new entry line
    EXPECT_EQ(grid().Col(), 4);
    enter("2.5");
    EXPECT_EQ(line(1).mid(3, 2), (QStringList{"2.5", "8.75"}));
    for (const char* refused : {"1/2", "0"}) {
        grid().setCol(4);
        msgbox.answer(vbOK);
        enter(QString::fromLatin1(refused));
        EXPECT_EQ(grid().TextMatrix(1, 4), "2.5") << refused;
    }
    EXPECT_EQ(msgbox.texts(), (QStringList{"Please enter the quantity as one number, such as 2 or 2.5.",
                                           "Quantity should be greater than zero(0)."}));
    grid().setCol(4);
    enter("2");
    enter("after meals");
    EXPECT_EQ(grid().TextMatrix(1, 6), "after meals");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
    // Another code on the line prices the quantity it already has.
    grid().setRow(1);
    grid().setCol(4);
    enter("4");
    grid().setCol(1);
    enter("10002");
    EXPECT_EQ(line(1).mid(0, 5), (QStringList{"10002", "METOPROLOL 50 MG", "BID", "4", "36"}));
}

TEST_F(TranscriptionTest, TheCodeIsRefusedWhenUnknownInactiveOrAlreadyListed)
{
    frmTranscription& w = open();
    const struct {
        const char* code;
        const char* message;
    } refusals[] = {{"19999", "Code does not exist."}, {"10003", "Record is inactive. Please check build of items."}};
    for (const auto& r : refusals) {
        msgbox.answer(vbOK);
        enter(QString::fromLatin1(r.code));
        EXPECT_EQ(msgbox.last().text, QString::fromLatin1(r.message));
        EXPECT_EQ(grid().TextMatrix(1, 1), "");
    }
    addLine("10001", "BID", "2");
    ASSERT_EQ(grid().Rows(), 3);
    msgbox.answer(vbOK);
    enter("10001");
    EXPECT_EQ(msgbox.last().text, "Can't request the same medicine.");
    EXPECT_EQ(w.txtEntry->text(), "");
    EXPECT_EQ(grid().TextMatrix(2, 1), "");
}

TEST_F(TranscriptionTest, ANameOpensThePickListAndDoubleZeroOpensTheDescription)
{
    frmTranscription& w = open();
    enter("00");
    EXPECT_EQ(grid().Col(), 2);
    EXPECT_FALSE(w.txtEntry->isHidden());
    enter("HERBAL TEA");
    EXPECT_EQ(grid().TextMatrix(1, 2), "HERBAL TEA");
    EXPECT_EQ(grid().Col(), 3);

    // Up to the code of the same line; a name picks from the list.
    grid().setCol(1);
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) {
        EXPECT_EQ(d.txtSearch->text(), "METO");
        d.pickCurrent();
    });
    enter("METO");
    EXPECT_EQ(grid().TextMatrix(1, 1), "10002");
    EXPECT_EQ(grid().TextMatrix(1, 2), "METOPROLOL 50 MG");

    // Leaving the list without a pick changes nothing.
    grid().setRow(1);
    grid().setCol(1);
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { d.reject(); });
    enter("ASP");
    EXPECT_EQ(grid().TextMatrix(1, 1), "10002");
}

TEST_F(TranscriptionTest, ByGenericNameAGenericCodeGivesAGenericLineAndAnItemIsCompleteAtOnce)
{
    HospitalSettings.ByGeneric = true;
    useGenericList();
    open();
    enter("20001"); // a generic's code, though an item has it too
    EXPECT_EQ(line(1), (QStringList{"20001", "PARACETAMOL(ANALGESIC)", "", "", "0", "", "1", "0"}));
    enter("TID");
    enter("3");
    EXPECT_EQ(grid().TextMatrix(1, 5), "0");
    enter("");
    ASSERT_EQ(grid().Rows(), 3);
    enter("10001");
    EXPECT_EQ(line(2), (QStringList{"10001", "ASPIRIN 80 MG", "PRN", "1", "3.5", "", "", "3.5"}));
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(grid().Col(), 3);
}

TEST_F(TranscriptionTest, DeleteEmptiesTheOnlyLineOrRemovesOneAndF3DeletesWhereverTheFocusIs)
{
    frmTranscription& w = open();
    msgbox.answer(vbOK);
    w.cmdMedOption[2]->click();
    EXPECT_EQ(msgbox.last().text, "Row cannot be deleted because there are no entries yet.");

    addLine("10001", "BID", "2");
    addLine("10002", "TID", "3");
    ASSERT_EQ(grid().Rows(), 4);
    grid().setRow(1);
    msgbox.answer(vbYes);
    w.cmdMedOption[2]->click();
    EXPECT_EQ(msgbox.last().text, "Are you sure to delete the request?");
    ASSERT_EQ(grid().Rows(), 3);
    EXPECT_EQ(grid().TextMatrix(1, 1), "10002");
    EXPECT_EQ(grid().TextMatrix(1, 0), "1");
    EXPECT_EQ(grid().TextMatrix(2, 0), "2");

    grid().setRow(1);
    w.cmdListTranscription->setFocus();
    QTest::keyClick(w.cmdListTranscription, Qt::Key_F3);
    EXPECT_EQ(line(1), QStringList(8, QString())); // the first line is emptied, not removed
    EXPECT_EQ(grid().Rows(), 3);
}

TEST_F(TranscriptionTest, ASaveWritesEveryCompleteLineUnderOneNumber)
{
    frmTranscription& w = open();
    addLine("10001", "BID", "2");
    enter("10002");
    enter("TID");
    enter("3");
    enter("patient's own supply");
    addLine("20001", "BID", "1");
    ASSERT_EQ(grid().Rows(), 5);
    msgbox.answer(vbOK);
    w.cmdMedOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Transcription successfully saved.");
    EXPECT_EQ(w.txtAssessment->text(), "AS41");
    EXPECT_EQ(counter(), 42);
    EXPECT_EQ(notes(), (QStringList{"AS41|10001|7|2|BID|TNURSE|D001|0|CCU-01|",
                                    "AS41|10002|27|3|TID|TNURSE|D001|0|CCU-01|patient's own supply",
                                    "AS41|20001|4|1|BID|TNURSE|D001|0|CCU-01|"}));

    const TranscriptionSave s{"H1", "A1", QDateTime(QDate(2025, 3, 8), QTime(14, 15, 9)), "D001", "TNURSE", "CCU", "CCU-01"};
    const TranscriptionLine l{"10001", "7", "2", "BID", "", "ASPIRIN 80 MG", " 0 "};
    EXPECT_EQ(transcriptionStatement(s, l, "AS41"),
              "STATION..sp_Nurse_SaveTranscriptionNote 'H1','A1','I','10001','7','2','BID',' ','03/08/2025 02:15:09 PM',"
              "'PH','D001',' ','TNURSE','','ASPIRIN 80 MG','CCU','Y','0','AS41','CCU-01'");
}

TEST_F(TranscriptionTest, AFailedLineUndoesTheCounterAndEveryLine)
{
    frmTranscription& w = open();
    addLine("10001", "BID", "2");
    addLine("10002", "TID", "3");
    server().failWhenTextContains("'10002'", "Lock request time out");
    msgbox.answer(vbOK);
    w.cmdMedOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Error While Saving Pharmacy Requests  Lock request time out");
    EXPECT_EQ(counter(), 41);
    EXPECT_EQ(count("station.tbNurseTranscriptionNotes"), 0);
    EXPECT_EQ(w.txtAssessment->text(), "");
}

TEST_F(TranscriptionTest, WithoutACounterRowTheLinesHaveNoNumberAndNothingIsSavedWithoutALine)
{
    frmTranscription& w = open();
    msgbox.answer(vbOK);
    w.cmdMedOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "Please enter medicines to transcribe.");
    EXPECT_EQ(counter(), 41);

    sqlite("DELETE FROM billing.tbAssessmentNum");
    addLine("10001", "BID", "2");
    msgbox.answer(vbOK);
    w.cmdMedOption[0]->click();
    EXPECT_EQ(notes().value(0).section('|', 0, 1), "|10001");
    EXPECT_EQ(count("billing.tbAssessmentNum"), 0);
}

TEST_F(TranscriptionTest, TheStatusListTellsRevokedProcessedAndPendingAndRevokesOnlyPending)
{
    const struct {
        const char* code;
        const char* status;
    } lines[] = {{"10001", " REVOKED "}, {"10002", "OR-0004417"}, {"10003", "or-12"}, {"20001", "PENDING"}};
    for (const auto& l : lines)
        insert("STATION..tbNurseTranscriptionNotes", {{"TransNum", "AS7"}, {"HospNum", "H1"}, {"IDNum", "A1"},
                                                      {"ItemID", l.code}, {"Description", l.code}, {"Status", l.status}});
    frmTranscriptionStatus w("A1");
    ASSERT_EQ(w.MSHFlexAssess->Rows(), 5);
    EXPECT_EQ(w.MSHFlexAssess->TextMatrix(1, 2), "DELA CRUZ, ROBERTO ");
    EXPECT_EQ(w.MSHFlexAssess->TextMatrix(1, 5), "AS7");
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());

    const struct {
        int row;
        const char* message;
        bool revoked;
    } cases[] = {{1, "Can't Revoke this Transcription! It is already been REVOKED.", false},
                 {2, "Can't Revoke this Transcription! It is already been PROCESSED BY the PHARMACY.", false},
                 {3, "Are you sure to revoke this transcription?", true},
                 {4, "Are you sure to revoke this transcription?", true}};
    for (const auto& c : cases) {
        w.MSHFlexAssess->setRow(c.row);
        msgbox.answer(c.revoked ? vbYes : vbOK);
        w.cmdOption[0]->click();
        EXPECT_EQ(msgbox.last().text, QString::fromLatin1(c.message)) << c.row;
        if (c.revoked)
            EXPECT_EQ(w.MSHFlexAssess->TextMatrix(c.row, 7), "REVOKED") << c.row;
    }
    EXPECT_EQ(count("station.tbNurseTranscriptionNotes", "Status = 'REVOKED'"), 2); // and the one with blanks
    EXPECT_EQ(revokeTranscriptionStatement(" A1 ", " 10001 ", " AS7 "),
              "STATION..sp_Nurse_RevokeTranscriptionNotes 'A1','10001','AS7'");
}

TEST_F(TranscriptionTest, AStayWithoutNotesDisablesTheListAndTheRevoke)
{
    frmTranscriptionStatus w("A1");
    EXPECT_FALSE(w.MSHFlexAssess->isEnabled());
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
}

TEST_F(TranscriptionTest, TheUsersScrollLeavesTheKeyboardInTheGrid)
{
    frmTranscription& w = open();
    userScrollsKeepTheKeyboardInTheGrid(w, grid(), *w.txtEntry, *w.entry);
}

} // namespace
