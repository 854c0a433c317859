// Escape on every window the program can make, on the demo hospital: it
// closes or asks only where the window says so; everywhere else it leaves
// the window and what the nurse typed alone.
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "controls/WindowCatalog.h"
#include "support/DemoStationTest.h"
#include "support/MsgBoxScript.h"
#include "workspace/frmFinal.h"
#include "workspace/frmSearch.h"

#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DialogEscapeTest : public DemoStationTest {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        ASSERT_TRUE(search_.InitConnection(connection()));
        Components.PatientSearch = &search_;
        Components.NurseRequests = &requests_;
        codes_.Connection = connection();
        Components.CodeSearch = &codes_;
    }
    void TearDown() override
    {
        delete frmFinal::Loaded();
        delete frmSearch::Loaded();
        DemoStationTest::TearDown();
    }
    clsPatientSearch search_;
    clsRequest requests_{QString()};
    clsCodeSearch codes_;
};

TEST_F(DialogEscapeTest, EscapeClosesOrAsksOnlyWhereTheWindowSaysSo)
{
    // The windows whose Escape does something; every other window stays.
    const QStringList closes = {
        "CodeSearchDialog", "SignOnDialog", "UserSettingsGateDialog", "frmAccessCode",
        "frmTransaction_UserValidation", "frmSupervisorAccessCode", "frmRemarks", "frmCdfViewing", "frmListPosted"};
    // The number box of the slip-number setting takes Escape as any key that
    // is not a digit: it stores the next free number and says so.
    const QMap<QString, QString> asks = {{"frmReturn", "Are you sure to leave this window?"},
                                         {"frmChargeSlipVerification", "Available Charge Slip Number : "}};

    MsgBoxScript msgbox;
    QStringList wrong;
    for (const QString& cls : cataloguedWindows()) {
        QPointer<QWidget> window;
        try {
            window = makeCataloguedWindow(cls);
        } catch (const std::exception& e) {
            ADD_FAILURE() << cls.toStdString() << " could not be made: " << e.what();
            continue;
        }
        if (!window)
            continue;
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        if (asks.contains(cls))
            msgbox.answer(cls == "frmReturn" ? vbNo : vbOK);
        const std::size_t boxes = msgbox.shown().size();
        QWidget* target = window->focusWidget() ? window->focusWidget() : window.data();
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();

        const bool open = window && window->isVisible();
        const bool asked = msgbox.shown().size() > boxes;
        if (asks.contains(cls)) {
            if (!asked || !msgbox.last().text.startsWith(asks[cls]) || !open)
                wrong << cls + ": did not ask \"" + asks[cls] + "\" and stay on No";
        } else if (closes.contains(cls) != !open) {
            wrong << cls + (open ? ": stayed open" : ": closed");
        } else if (asked) {
            wrong << cls + ": asked \"" + msgbox.last().text + "\"";
        }
        delete window.data(); // without its close: a window may ask on closing
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

} // namespace
