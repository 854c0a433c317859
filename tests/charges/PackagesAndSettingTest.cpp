// Admission packages copied into the entry grid, and the setting of the
// station's next charge-slip number.
#include "ChargesFixture.h"

#include "charges/CaptionButton.h"
#include "charges/frmChargeSlipVerification.h"
#include "charges/frmListPackage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QTest>

namespace {

class PackagesTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        insert("STATION..tbNurseAdmPackages", {{"PackageID", "PK01"}, {"Description", "ANGIOGRAM"}, {"GrossAmount", 5000}, {"Kind", 1}});
        insert("STATION..tbNurseAdmPackages", {{"PackageID", "PK02"}, {"Description", "PACER"}, {"GrossAmount", 900}, {"Kind", 1}});
        insert("STATION..tbNurseAdmPackages", {{"PackageID", "PK09"}, {"Description", "OTHER KIND"}, {"Kind", 2}});
        packageItem("PK01", "ICMO", "IC", "CARDIAC MONITORING", 3, 100, "", 1);
        packageItem("PK01", "2002", "CS", "EMPTY SUPPLY", 1, 8, "21", 1);
        packageItem("PK01", "1001", "PH", "ASPIRIN", 2, 7, "20", 2);
        packageItem("PK02", "LBCBC", "LB", "COMPLETE BLOOD COUNT", 1, 900, "", 1);
        open();
    }
    void packageItem(const QString& pkg, const QString& item, const QString& rev, const QString& desc, double qty,
                     double amount, const QString& location, int flag)
    {
        insert("STATION..tbNurseAdmPackageItems", {{"PackageID", pkg}, {"ItemID", item}, {"RevenueID", rev}, {"Description", desc},
                                                   {"Quantity", qty}, {"Amount", amount}, {"LocationID", location}, {"Flag", flag}});
    }
    std::unique_ptr<frmListPackage> packages()
    {
        auto d = std::make_unique<frmListPackage>();
        d->SourceGrid = &grid();
        d->PackageGrid = window->mshflexPackageItems;
        return d;
    }
    // The nurse clicks the package's row.
    static void choose(frmListPackage& d, int row)
    {
        d.mshflexPackage->setRow(row);
        emit d.mshflexPackage->Click();
    }
    QStringList flags(frmListPackage& d)
    {
        QStringList out;
        for (int r = 1; r < d.mshflexPackageItems->Rows(); ++r)
            out << d.mshflexPackageItems->TextMatrix(r, 8);
        return out;
    }
};

TEST_F(PackagesTest, ListsPackagesAndTheirItemsWithTheStockCheck)
{
    setting("AllowZeroOnHand", 1);
    auto d = packages();
    ASSERT_EQ(d->mshflexPackage->Rows(), 3) << "packages of kind 1 only";
    EXPECT_FALSE(d->cmdOption[1]->isEnabled());
    ok();
    choose(*d, 1);
    EXPECT_EQ(msgbox.texts(), QStringList{"There is no stock left for EMPTY SUPPLY. The item will not be included in "
                                          "the request."});
    EXPECT_EQ(flags(*d), (QStringList{"1", "2", "2"}));
    EXPECT_EQ(d->lblInfo[2]->text(), "Gross: 5000");
    EXPECT_TRUE(d->cmdOption[1]->isEnabled());
    // The arrow keys list the items of the package they reach.
    d->mshflexPackage->setRow(2);
    EXPECT_EQ(d->lblInfo[3]->text(), "PK02");
    EXPECT_EQ(d->mshflexPackageItems->TextMatrix(1, 2), "LBCBC");
    // A click toggles an item, red while left out.
    d->mshflexPackageItems->setRow(1);
    emit d->mshflexPackageItems->Click();
    EXPECT_EQ(flags(*d), QStringList{"2"});
    EXPECT_EQ(d->mshflexPackageItems->CellForeColor(1, 4), 0xFFu);
    emit d->mshflexPackageItems->Click();
    EXPECT_EQ(flags(*d), QStringList{"1"});
}

TEST_F(PackagesTest, EveryMouseClickOnAPackageListsItsItemsAfresh)
{
    setting("AllowZeroOnHand", 1);
    auto d = packages();
    d->show();
    const auto click = [&d](int row) {
        FlexGrid& g = *d->mshflexPackage;
        const QModelIndex cell = g.model()->index(row - g.FixedRows(), 2 - g.FixedCols());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(cell).center());
    };
    const QString noStock = "There is no stock left for EMPTY SUPPLY. The item will not be included in the request.";
    ok();
    click(1);
    EXPECT_EQ(msgbox.texts(), QStringList{noStock}) << "listed once for the press and its click";
    d->mshflexPackageItems->setRow(1);
    emit d->mshflexPackageItems->Click();
    ASSERT_EQ(flags(*d), (QStringList{"2", "2", "2"}));
    // The package already shown: listed again, its left-out item back in.
    ok();
    click(1);
    EXPECT_EQ(msgbox.texts(), (QStringList{noStock, noStock}));
    EXPECT_EQ(flags(*d), (QStringList{"1", "2", "2"}));
    click(2);
    EXPECT_EQ(d->lblInfo[3]->text(), "PK02");
    EXPECT_EQ(flags(*d), QStringList{"1"});
}

TEST_F(PackagesTest, AcceptCopiesTheChosenItemsAsPackageLines)
{
    auto d = packages();
    choose(*d, 1);
    d->cmdOption[1]->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cells(1, 0, 8), (QStringList{"1", "IC", "ICMO", "CARDIAC MONITORING", "3", "33.3333333333333", "100", "", ""}));
    EXPECT_EQ(cell(1, 10), "33.3333333333333");
    EXPECT_EQ(cell(1, 15), "PK01");
    EXPECT_EQ(cells(2, 0, 2), (QStringList{"2", "CS", "2002"}));
}

TEST_F(PackagesTest, AcceptRefusesInOrder)
{
    setParameter("DontMixPackages", "1");
    packageItem("PK02", "ICIP", "IC", "INFUSION PUMP", 0, 500, "", 1);
    struct Case {
        const char* name;
        std::function<void(frmListPackage&)> arrange;
        QString message;
    } cases[] = {
        {"nothing selected",
         [](frmListPackage& d) {
             choose(d, 1);
             for (int r = 1; r < d.mshflexPackageItems->Rows(); ++r)
                 d.mshflexPackageItems->setTextMatrix(r, 8, "2");
         },
         "Please select package items."},
        {"mixed with an ordinary line",
         [this](frmListPackage& d) {
             grid().setTextMatrix(1, 1, "IC");
             choose(d, 1);
         },
         "Please don't mix non-package and package items."},
        {"the same package again",
         [this](frmListPackage& d) {
             grid().setTextMatrix(1, 15, "PK01");
             choose(d, 1);
         },
         "Package was previously added to the list of charges."},
        {"a second package",
         [this](frmListPackage& d) {
             grid().setTextMatrix(1, 15, "PK01");
             choose(d, 2);
         },
         "Please don't mix two or more packages in a single chargeslip."},
    };
    for (const Case& c : cases) {
        window->InitEntryGrid();
        msgbox.clear();
        auto d = packages();
        c.arrange(*d);
        ok();
        d->cmdOption[1]->click();
        EXPECT_EQ(msgbox.texts(), QStringList{c.message}) << c.name;
        EXPECT_EQ(d->result(), 0);
    }
    // A quantity of 0 cannot give a unit price.
    window->InitEntryGrid();
    msgbox.clear();
    auto d = packages();
    choose(*d, 2);
    ok();
    d->cmdOption[1]->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"The quantity of INFUSION PUMP in this package is not a number above zero. "
                                          "Please have the package corrected."});
    EXPECT_EQ(cell(1, 1), "");
}

TEST_F(PackagesTest, ViewPackagesIsRefusedForAnUntaggedStayWhenTheParameterAsks)
{
    setParameter("DisablePackageIfNotTagged", "1");
    delete window.data();
    open();
    ok();
    window->Command1[1]->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Sorry, no package was tagged for this patient.\r\n\r\nPlease call the "
                                          "Admitting Department."});
    sqlite("UPDATE patient_data.tbPatient2 SET PackageId = 'PK01';");
    modal.once<frmListPackage>([](frmListPackage& d) {
        choose(d, 1);
        d.cmdOption[1]->click();
    });
    window->Command1[1]->click();
    EXPECT_EQ(grid().CellBackColor(1, 2), 0xC0C0FFu) << "package lines are shaded";
    EXPECT_EQ(cell(2, 15), "PK01");
}

class SlipSettingTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 57}, {"AssessNum", 3}});
        Shell.StationName = "CORONARY CARE UNIT";
        d = std::make_unique<frmChargeSlipVerification>();
        d->show();
    }
    long long counter() { return select("SELECT Chargeslip FROM station.tbCCUChargeSlip").rows.at(0).at(0).toLongLong(); }
    std::unique_ptr<frmChargeSlipVerification> d;
};

TEST_F(SlipSettingTest, StoresTheFirstFreeNumberFromTheOneTyped)
{
    EXPECT_EQ(d->txtChargeSlip->text(), "57");
    EXPECT_EQ(d->lblStation[1]->text(), "CORONARY CARE UNIT");
    insert("BILLING..tbBillDailyBill", {{"Refnum", "C120A"}});
    insert("INVENTORY..tbInvStockCard", {{"RefNum", "C121A"}});
    struct Case {
        const char* typed;
        const char* shown;
        long long stored;
    } cases[] = {{"119", "119", 119}, {"120", "122", 122}, {"007", "007", 7}, {"", "", 0}, {"120.5", "122", 122}};
    for (const Case& c : cases) {
        msgbox.clear();
        d->txtChargeSlip->setText(c.typed);
        ok();
        d->lblExit[1]->click();
        EXPECT_EQ(msgbox.texts(), QStringList{QStringLiteral("Available Charge Slip Number : ") + c.shown}) << c.typed;
        EXPECT_EQ(counter(), c.stored) << c.typed;
        EXPECT_EQ(count("station.tbCCUChargeSlip", "AssessNum = 3"), 1);
    }
}

// The box the window system is first given: centred on the setting dialog,
// not placed by the size the box has before it takes its own as it shows.
TEST_F(SlipSettingTest, TheAvailableNumberBoxOpensCentredOnTheDialog)
{
    d->move(d->screen()->availableGeometry().topLeft() + QPoint(300, 200));
    d->activateWindow();
    QApplication::setActiveWindow(d.get());
    QApplication::processEvents();
    const MsgBoxHook script = setMsgBoxHook({}); // the program's own box
    struct Watch : QObject {
        std::vector<QPoint> centres; // each box's, as the window system first shows it
        QStringList texts;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* box = qobject_cast<QMessageBox*>(o);
            if (box && e->type() == QEvent::Show && !static_cast<QShowEvent*>(e)->spontaneous()) {
                QObject::connect(box->windowHandle(), &QWindow::visibleChanged, box, [this, box](bool shown) {
                    if (shown)
                        centres.push_back(box->frameGeometry().center());
                });
                texts << box->text();
                QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    for (const char* typed : {"119", "120"}) {
        d->show();
        QApplication::setActiveWindow(d.get());
        d->txtChargeSlip->setText(QString::fromLatin1(typed));
        d->lblExit[1]->click();
    }
    qApp->removeEventFilter(&watch);
    setMsgBoxHook(script);
    EXPECT_EQ(watch.texts, (QStringList{"Available Charge Slip Number : 119", "Available Charge Slip Number : 120"}));
    ASSERT_EQ(watch.centres.size(), 2u);
    for (const QPoint& centre : watch.centres) {
        const QPoint off = centre - d->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
    }
}

TEST_F(SlipSettingTest, ALetterStoresWhatWasTypedAndCloseStoresNothing)
{
    d->txtChargeSlip->setText("");
    ok();
    QTest::keyClicks(d->txtChargeSlip, "88x");
    EXPECT_EQ(d->txtChargeSlip->text(), "88");
    EXPECT_EQ(counter(), 88);
    EXPECT_TRUE(d->isVisible());
    // Pasted text that is no number, or a number written with an exponent
    // (most of which the int counter cannot hold), is refused, not stored.
    for (const char* pasted : {"ABC", "1e20", "9e18", "1e9", "12.5E+3", "7e0"}) {
        d->txtChargeSlip->setText(pasted);
        ok();
        d->lblExit[1]->click();
        EXPECT_EQ(msgbox.texts().last(), "Please enter the charge slip number in digits.") << pasted;
        EXPECT_EQ(counter(), 88) << pasted;
        EXPECT_EQ(d->txtChargeSlip->text(), pasted);
        EXPECT_TRUE(d->isVisible());
    }
    // An "e" that is no exponent is the end of the number, as any letter is.
    d->txtChargeSlip->setText("90e");
    ok();
    d->lblExit[1]->click();
    EXPECT_EQ(counter(), 90);
    d->txtChargeSlip->setText("99");
    d->lblExit[0]->click();
    EXPECT_EQ(counter(), 90);
}

// The box takes eight typed digits; the number skipped on to past them is
// stored, shown and reported whole, and shows whole on the next opening.
TEST_F(SlipSettingTest, ANumberSkippedPastEightDigitsIsStoredAndShownWhole)
{
    insert("BILLING..tbBillDailyBill", {{"Refnum", "C99999999A"}});
    d->txtChargeSlip->setFocus();
    d->txtChargeSlip->selectAll();
    QTest::keyClicks(d->txtChargeSlip, "999999999");
    EXPECT_EQ(d->txtChargeSlip->text(), "99999999") << "eight typed digits";
    ok();
    QTest::keyClick(d->txtChargeSlip, Qt::Key_Return);
    EXPECT_EQ(msgbox.texts(), QStringList{"Available Charge Slip Number : 100000000"});
    EXPECT_EQ(counter(), 100000000);
    EXPECT_EQ(d->txtChargeSlip->text(), "100000000");
    d->lblExit[0]->click();

    frmChargeSlipVerification again;
    again.show();
    EXPECT_EQ(again.txtChargeSlip->text(), "100000000");
    // Typing over it takes eight digits again.
    again.txtChargeSlip->setFocus();
    again.txtChargeSlip->selectAll();
    QTest::keyClicks(again.txtChargeSlip, "123456789");
    EXPECT_EQ(again.txtChargeSlip->text(), "12345678");
}

TEST_F(SlipSettingTest, WithoutACounterRowAUsedNumberIsRefusedNotLoopedOn)
{
    sqlite("DELETE FROM station.tbCCUChargeSlip;");
    insert("BILLING..tbBillDailyBill", {{"Refnum", "C57A"}});
    ok();
    d->lblExit[1]->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"No chargeslip sequence number set for CCU."});
}

} // namespace
