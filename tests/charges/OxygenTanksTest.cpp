// The PSI reading dialog (look-up, checks, the three ways out) and the oxygen
// tanks of the posted-charges list (painting, Close Tank).
#include "ChargesFixture.h"

#include "charges/CaptionButton.h"
#include "charges/frmPSIReading.h"
#include "controls/MsgBox.h"
#include "shell/frmTransaction_UserValidation.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

class PSIReadingTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        entryGrid.setRows(2);
        entryGrid.setCols(19);
        entryGrid.setTextMatrix(1, 11, "1");
        Charges.PSIConsumed = 0;
        dialog = std::make_unique<frmPSIReading>(&entryGrid, 1, "OX02", "OXYGEN TANK");
    }
    void reading(const QString& tank, const QString& initial, const QString& last)
    {
        d().txtTank->setText(tank);
        QTest::keyClick(d().txtTank, Qt::Key_Return);
        if (!initial.isNull())
            d().txtInitialReading->setText(initial);
        d().txtLastReading->setText(last);
    }
    frmPSIReading& d() { return *dialog; }
    QStringList psiCells()
    {
        QStringList out;
        for (int c = 11; c <= 14; ++c)
            out << entryGrid.TextMatrix(1, c);
        return out;
    }
    FlexGrid entryGrid;
    std::unique_ptr<frmPSIReading> dialog;
};

TEST_F(PSIReadingTest, ANewTankTakesBothReadingsAndSaveWritesThemBack)
{
    EXPECT_EQ(d().lblDescription->text(), " OXYGEN TANK");
    EXPECT_TRUE(d().txtInitialReading->isReadOnly());
    reading("T-7", "2000", "500");
    EXPECT_FALSE(d().txtInitialReading->isReadOnly());
    d().lblExit[1]->click();
    EXPECT_EQ(psiCells(), (QStringList{"1", "2000", "500", "T-7"}));
    EXPECT_EQ(Charges.PSIConsumed, 1500);
    EXPECT_EQ(d().result(), QDialog::Accepted);
}

TEST_F(PSIReadingTest, AKnownTankStartsFromItsLastReading)
{
    insert("INVENTORY..tbCSROxygen", {{"ItemID", "OX02"}, {"TankNum", "T-7"}, {"TransDate", QDateTime(QDate(2025, 3, 1), QTime(8, 0))},
                                      {"InitialR", 2000}, {"LastR", 1800}});
    insert("INVENTORY..tbCSROxygen", {{"ItemID", "OX02"}, {"TankNum", "T-7"}, {"TransDate", QDateTime(QDate(2025, 3, 7), QTime(8, 0))},
                                      {"InitialR", 1800}, {"LastR", 1200}});
    insert("INVENTORY..tbCSROxygen", {{"ItemID", "OX03"}, {"TankNum", "T-8"}, {"TransDate", QDateTime(QDate(2025, 3, 7), QTime(8, 0))},
                                      {"InitialR", 900}, {"LastR", 600}});
    reading("T-7", QString(), "1100");
    EXPECT_EQ(d().txtInitialReading->text(), "1200");
    EXPECT_FALSE(d().txtInitialReading->isEnabled());
    d().lblExit[1]->click();
    EXPECT_EQ(Charges.PSIConsumed, 100);
    // Another item's tank is no tank of this item away from site QVR.
    dialog = std::make_unique<frmPSIReading>(&entryGrid, 1, "OX02", "OXYGEN TANK");
    reading("T-8", QString(), "");
    EXPECT_EQ(d().txtInitialReading->text(), "");
    EXPECT_TRUE(d().txtInitialReading->isEnabled());
}

TEST_F(PSIReadingTest, SaveRefusesBadReadingsAndStays)
{
    struct Case {
        const char* initial;
        const char* last;
        const char* message;
    } cases[] = {
        {"0", "0", "INVALID Initial Reading! It should be greater than zero(0)"},
        {"100", "200", "INVALID Initial Reading! It should be greater than the Last Reading"},
        {"100", "", "INVALID Last Reading! It should be zero or equal to zero(0)."},
        {"100", "100", "INVALID Last Reading! It should be less than the Initial Reading"},
    };
    for (const Case& c : cases) {
        msgbox.clear();
        reading("T-1", c.initial, c.last);
        ok();
        d().lblExit[1]->click();
        ASSERT_EQ(msgbox.texts(), QStringList{c.message}) << c.initial << "/" << c.last;
        EXPECT_EQ(msgbox.last().icon(), vbCritical);
        EXPECT_EQ(msgbox.last().title, "Notification");
        EXPECT_EQ(d().result(), 0) << "still open";
    }
    EXPECT_EQ(psiCells(), (QStringList{"1", "", "", ""}));
}

TEST_F(PSIReadingTest, EnterChecksEachReadingAsItIsTyped)
{
    ok(3);
    reading("T-1", "0", "");
    QTest::keyClick(d().txtInitialReading, Qt::Key_Return);
    d().txtInitialReading->setText("500");
    d().txtLastReading->setText("600");
    QTest::keyClick(d().txtInitialReading, Qt::Key_Return);
    QTest::keyClick(d().txtLastReading, Qt::Key_Return);
    d().txtLastReading->setText("120.5");
    QTest::keyClick(d().txtLastReading, Qt::Key_Return);
    EXPECT_EQ(msgbox.texts(), (QStringList{"INVALID Initial Reading! It should be > 0",
                                           "INVALID Initial Reading! It should be > Last Reading",
                                           "INVALID Last Reading! It should be < Initial Reading"}));
    EXPECT_EQ(d().lblConsumed->text(), "379.5");
    QTest::keyClicks(d().txtLastReading, "a'-");
    EXPECT_EQ(d().txtLastReading->text(), "120.5") << "only digits, the point and the slash";
}

TEST_F(PSIReadingTest, ConsumptionIsRoundedHalfToEven)
{
    for (auto [last, expected] : {std::pair{"87.5", 12}, {"86.5", 14}}) {
        dialog = std::make_unique<frmPSIReading>(&entryGrid, 1, "OX02", "OXYGEN TANK");
        reading("T-1", "100", last);
        d().lblExit[1]->click();
        EXPECT_EQ(Charges.PSIConsumed, expected) << last;
    }
    dialog = std::make_unique<frmPSIReading>(&entryGrid, 1, "OX02", "OXYGEN TANK");
    reading("T-1", "100000", "0");
    d().lblExit[1]->click();
    EXPECT_EQ(Charges.PSIConsumed, 100000) << "beyond 16 bits";
}

TEST_F(PSIReadingTest, CloseUnmarksTheLineAndTheExitPictureWritesNothing)
{
    Charges.PSIConsumed = 0;
    d().imgLegend->click();
    EXPECT_EQ(psiCells(), (QStringList{"1", "", "", ""}));
    dialog = std::make_unique<frmPSIReading>(&entryGrid, 1, "OX02", "OXYGEN TANK");
    reading("T-1", "100", "50");
    d().lblExit[0]->click();
    EXPECT_EQ(psiCells(), (QStringList{"0", "", "", ""}));
    EXPECT_EQ(Charges.PSIConsumed, 0);
}

// The box of a refused reading opens centred on the dialog, wherever the
// dialog stands and however often: the real box, answered from its own loop.
TEST_F(PSIReadingTest, ABoxItRaisesOpensCentredOnIt)
{
    const MsgBoxHook scripted = setMsgBoxHook(nullptr);
    QWidget station;
    station.setGeometry(20, 20, 760, 560);
    station.show();
    const QPoint places[] = {{60, 40}, {400, 300}, {60, 40}, {220, 160}};
    for (const QPoint& place : places) {
        SCOPED_TRACE(testing::Message() << "dialog at " << place.x() << "," << place.y());
        dialog = std::make_unique<frmPSIReading>(&entryGrid, 1, "OX02", "OXYGEN TANK", &station);
        d().move(place);
        QRect dialogAt, boxAt;
        QString text;
        QTimer::singleShot(0, &d(), [&] {
            QTimer::singleShot(0, [&] {
                QMessageBox* box = nullptr;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* shown = qobject_cast<QMessageBox*>(w); shown && shown->isVisible())
                        box = shown;
                if (!box)
                    return; // no box: the dialog's own loop ends below
                text = box->text();
                boxAt = box->frameGeometry();
                box->button(QMessageBox::Ok)->click();
            });
            d().txtInitialReading->setReadOnly(false);
            d().txtInitialReading->setText("0");
            QTest::keyClick(d().txtInitialReading, Qt::Key_Return);
            dialogAt = d().frameGeometry();
            d().reject();
        });
        d().exec();
        EXPECT_EQ(text, "INVALID Initial Reading! It should be > 0");
        // Within the box's own rounding of its size (a few pixels), not off by half the dialog.
        EXPECT_LE((boxAt.center() - dialogAt.center()).manhattanLength(), 6)
            << "box centre " << boxAt.center().x() << "," << boxAt.center().y() << "; dialog centre "
            << dialogAt.center().x() << "," << dialogAt.center().y();
    }
    dialog.reset(); // before the window it belongs to
    setMsgBoxHook(scripted);
}

TEST_F(PSIReadingTest, AnEmptyTankBoxAsksForTheTank)
{
    ok();
    QTest::keyClick(d().txtTank, Qt::Key_Return);
    EXPECT_EQ(msgbox.texts(), QStringList{"Please enter Tank #."});
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
}

class TankListTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        grantRights({3});
        setting("isallowopenclosetank", 1);
        open();
        FlexGrid& list = *window->mshflexList;
        list.setRows(5);
        list.setCols(11);
        row(1, "OX", "OX02", "1", "C100", "");
        row(2, "OX", "OX02", "-1", "C100", "");
        row(3, "OX", "OX02", "1", "C101", "AUTO");
        row(4, "IC", "ICMO", "1", "C100", "");
        insert("STATION..tbOpenClosetank", {{"IDNum", kIdNum}, {"Refnum", "C100"}, {"Status", 1}});
        insert("STATION..tbOpenClosetank", {{"IDNum", kIdNum}, {"Refnum", "C101"}, {"Status", 1}});
    }
    void row(int r, const char* dept, const char* code, const char* qty, const char* slip, const char* marker)
    {
        FlexGrid& list = *window->mshflexList;
        list.setTextMatrix(r, 1, dept);
        list.setTextMatrix(r, 2, code);
        list.setTextMatrix(r, 4, qty);
        list.setTextMatrix(r, 6, slip);
        list.setTextMatrix(r, 8, marker);
    }
    quint32 colourOf(int r) { return window->mshflexList->CellBackColor(r, 3); }
};

TEST_F(TankListTest, PaintsOnlyPostedTankLinesOpenOrClosed)
{
    window->PaintTankRows();
    EXPECT_EQ(colourOf(1), 0x0080FF80u);
    EXPECT_EQ(colourOf(2), 0u) << "a revocation";
    EXPECT_EQ(colourOf(3), 0u) << "AUTO";
    EXPECT_EQ(colourOf(4), 0u);
    sqlite("UPDATE station.tbOpenClosetank SET Status = 0;");
    window->PaintTankRows();
    EXPECT_EQ(colourOf(1), 0x000000FFu);
}

TEST_F(TankListTest, CloseTankClosesTheLinesTankForTheValidatedUser)
{
    window->mshflexList->setRow(1);
    msgbox.answer(vbYes);
    ok();
    accessCode(TestUserId, TestAccessCode);
    window->cmdCloseTank->click();
    EXPECT_EQ(msgbox.texts(), (QStringList{"Are you sure you want to close this tank?", "Tank successfully closed."}));
    EXPECT_EQ(msgbox.shown().front().buttons, vbYesNo + vbInformation + vbDefaultButton2);
    const auto rows = select("SELECT Refnum, Status, CloseBy, ClosingTime FROM station.tbOpenClosetank ORDER BY Refnum");
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][1].toInt(), 0);
    EXPECT_EQ(rows.rows[0][2].toString(), TestUserId);
    EXPECT_EQ(rows.rows[0][3].toDateTime(), fixedNow());
    EXPECT_EQ(rows.rows[1][1].toInt(), 1) << "another slip's tank stays open";
    EXPECT_FALSE(window->cmdCloseTank->isEnabled());
}

TEST_F(TankListTest, CloseTankRefusals)
{
    window->mshflexList->setRow(4);
    ok();
    window->cmdCloseTank->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Please select oxygen tank to close."});

    msgbox.clear();
    sqlite("UPDATE station.tbOpenClosetank SET Status = 0 WHERE Refnum = 'C100';");
    window->mshflexList->setRow(1);
    ok();
    window->cmdCloseTank->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Sorry, this tank is already closed."});
    EXPECT_EQ(msgbox.last().title, "Warning");

    msgbox.clear();
    window->mshflexList->setRow(3);
    msgbox.answer(vbYes);
    accessCode(QString(), QString());
    window->cmdCloseTank->click();
    EXPECT_EQ(count("station.tbOpenClosetank", "Status = 1"), 1) << "abandoned at the access code";
}

TEST_F(TankListTest, ATankClosedElsewhereMeanwhileIsNotReportedAsClosedHere)
{
    window->mshflexList->setRow(1);
    msgbox.answer(vbYes);
    ok();
    modal.once<frmTransaction_UserValidation>([this](frmTransaction_UserValidation& d) {
        sqlite("UPDATE station.tbOpenClosetank SET Status = 0, CloseBy = 'OTHER' WHERE Refnum = 'C100';");
        d.txtUserID->setText(TestUserId);
        d.txtAccessCode->setText(TestAccessCode);
        d.cmdOK->click();
    });
    window->cmdCloseTank->click();
    EXPECT_EQ(msgbox.texts().last(), "Sorry, this tank is already closed.");
    EXPECT_EQ(count("station.tbOpenClosetank", "CloseBy = 'OTHER'"), 1);
}

} // namespace
