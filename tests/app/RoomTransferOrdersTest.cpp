// A room transfer closes the workspace. Orders ticked and not yet sent are
// offered first, as on every other road out: YES sends them, NO drops them,
// and a No to the exit keeps them and the workspace. The nurse drives the
// transfer through its window; every question is answered from inside its own
// event loop, as on screen.
#include "workspace/WorkspaceFixture.h"

#include "app/mdiOrMenu.h"
#include "controls/ChildWindows.h"
#include "controls/FlexGrid.h"
#include "discharge/frmDischargeMenu.h"
#include "shell/frmMessage.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

class RoomTransferOrdersTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        // The room transfer opens for real.
        registerSubsystemWindow("frmDischargeMenu", replacedOpeners.value("frmDischargeMenu"));
        grantRights({5});
        insert("BUILD_FILE..tbCoStation", {{"StationID", "CCU"}, {"Station", "CORONARY CARE UNIT"}});
        insert("PATIENT_DATA..tbRoom",
               {{"RoomID", "CCU-02"}, {"StationID", "CCU"}, {"RoomClassID", "E"}, {"RoomRate", 6500}});
        main = std::make_unique<mdiOrMenu>();
        main->installAsHost();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        if (frmFinal* w = frmFinal::Loaded()) {
            ClosingWithoutQuestions unasked;
            closeWindow(*w);
        }
        main.reset();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WorkspaceFixture::TearDown();
    }
    QString roomOf(const QString& idNum)
    {
        return select("SELECT RoomID FROM patient_data.tbPatient WHERE IDNum = '" + idNum + "'").rows.at(0).at(0).toString();
    }
    std::unique_ptr<mdiOrMenu> main;
};

TEST_F(RoomTransferOrdersTest, TickedOrdersAreOfferedBeforeTheTransferClosesTheWorkspace)
{
    enum Offer { NoOrders, Send, Drop };
    const struct {
        const char* name;
        Offer offer;
        int exit; // the answer to "Do you really want to exit?"
        bool sent, closes;
    } cases[] = {
        {"nothing ticked: it closes without a question", NoOrders, 0, false, true},
        {"YES, then Yes: sent, and it closes", Send, vbYes, true, true},
        {"YES, then No: sent, and it stays", Send, vbNo, true, false},
        {"NO, then Yes: dropped with it", Drop, vbYes, false, true},
        {"NO, then No: the order and the workspace stay", Drop, vbNo, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString hospNum = QStringLiteral("0009%1").arg(1600 + n);
        const QString idNum = QStringLiteral("25102%1").arg(49 + n);
        ++n;
        patient(hospNum, "RAMOS", "LUZ");
        admit(idNum, hospNum);
        frmSearch::Show();
        frmFinal& w = workspace(hospNum, idNum);
        QApplication::processEvents();
        FlexGrid* orders = w.findChild<FlexGrid*>("mshflexOrders");
        ASSERT_NE(orders, nullptr);
        if (c.offer != NoOrders) { // Chloride ticked in the laboratory list
            orders->setTextMatrix(1, 1, "LB");
            orders->setTextMatrix(1, 2, "CL");
            orders->setTextMatrix(1, 3, "Chloride");
        }
        opened.clear();

        OnScreen screen;
        screen.dialog<frmDischargeMenu>([](frmDischargeMenu& d) {
            QTest::keyClicks(d.txtNewRoom, "ccu-02");
            QTest::keyClick(d.txtNewRoom, Qt::Key_Return);
            QTest::mouseClick(d.cmdTransfer[0], Qt::LeftButton); // "Save New Room"
        });
        screen.answer(vbYes); // the transfer's question
        screen.dialog<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
            QTest::keyClicks(d.txtUserID, TestUserId);
            QTest::keyClicks(d.txtAccessCode, TestAccessCode);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        screen.answer(vbOK); // transferred
        if (c.offer != NoOrders) {
            screen.dialog<frmMessage>([&c](frmMessage& d) {
                QTest::mouseClick(d.cmdOption[c.offer == Send ? 0 : 1], Qt::LeftButton);
            });
            screen.answer(c.exit);
        }
        QTest::mouseClick(w.cmdNextPatient[4], Qt::LeftButton); // "Room Transfer"
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screen.expectAllUsed();

        QStringList asked{"Are you sure you want to transfer this patient  to Room CCU-02?",
                          "Patient successfully transfered to CCU-02."};
        if (c.offer != NoOrders)
            asked << "Do you really want to exit?";
        EXPECT_EQ(screen.boxes(), asked);
        EXPECT_EQ(roomOf(idNum), "CCU-02") << "the transfer is done whatever the answers";
        EXPECT_EQ(opened.contains("cmdSave"), c.sent);
        if (c.closes) {
            EXPECT_EQ(frmFinal::Loaded(), nullptr);
            continue;
        }
        ASSERT_EQ(frmFinal::Loaded(), &w);
        EXPECT_TRUE(w.isVisible());
        QTRY_COMPARE(w.txtRoom->text(), QString("CCU-02")); // the header shows the new room
        if (c.offer == Drop)
            EXPECT_EQ(orders->TextMatrix(1, 3), "Chloride") << "the order is kept";
        ClosingWithoutQuestions unasked; // out of the next case's way
        closeWindow(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
