#pragma once
// The demo hospital with the receivable window open: 2510215 (discharged and
// billed, not invoiced, on an insurer plan), 2510280 (discharged, on cash
// basis), 2510243 (invoiced) and the visit 2510590B.
#include "charges/ChargesState.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "receivables/ReceivablesState.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "support/DemoStationTest.h"
#include "support/ModalScript.h"
#include "support/MsgBoxScript.h"
#include "workspace/WorkspaceState.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class ReceivablesFixture : public DemoStationTest {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        resetChargesState();
        resetReceivablesState();
        resetWorkspaceState();
        patients.InitConnection(connection());
        Components.PatientSearch = &patients;
        codeSearch.Connection = connection();
        Components.CodeSearch = &codeSearch;
        Components.DrugLookup = &drugs;
        supplies.DrugsORCSR = false;
        Components.SupplyList = &supplies;
    }
    void TearDown() override
    {
        delete window.data();
        msgbox.expectAllUsed();
        resetReceivablesState();
        resetWorkspaceState();
        DemoStationTest::TearDown();
    }
    void sql(const QString& text) { db::Connection(connection()).execute(text); }

    frmRecievable& open()
    {
        window = new frmRecievable;
        window->show();
        return *window;
    }
    // Chooses a stay through "Search Patient" by admission number.
    void choose(const QString& idNum)
    {
        modal.once<frmSearchRecievable>([idNum](frmSearchRecievable& d) {
            d.txtSearch[2]->setText(idNum);
            d.SearchReceivablePatients();
            d.MSHFlexList_DblClick();
        });
        window->Command1[3]->click();
    }
    FlexGrid& grid() { return *window->mshflexEntry; }
    QLineEdit& box() { return *window->txtEntry; }
    QString cell(int row, int col) { return grid().TextMatrix(row, col); }
    void enter(const QString& text)
    {
        box().setText(text);
        QTest::keyClick(&box(), Qt::Key_Return);
    }
    void ok(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            msgbox.answer(vbOK);
    }

    MsgBoxScript msgbox;
    ModalScript modal;
    clsPatientSearch patients;
    clsCodeSearch codeSearch;
    clsDrug drugs;
    clsListDrugs supplies;
    QPointer<frmRecievable> window;
};
