#pragma once
// The workspace's Send Requests tab on a small test hospital's catalogues,
// before any patient header is loaded, and orders written the way the
// picking lists and the request grid write them.
#include "controls/CheckList.h"
#include "controls/FlexGrid.h"
#include "ordering/DepartmentPickList.h"
#include "ordering/ExamListItem.h"
#include "ordering/SendRequestsPage.h"
#include "workspace/WorkspaceFixture.h"

class OrderingFixture : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        labExam("CBC", "COMPLETE BLOOD COUNT", "HEM");
        labExam("LIPP", "LIPID PROFILE", "CHE");
        labExam("TROP", "TROPONIN I", "SER");
        exam("tbCoXrayExam", "XrayexamID", "XrayExam", "CXPA", "CHEST PA");
        exam("tbCoXrayExam", "XrayexamID", "XrayExam", "KUB", "KUB");
        exam("tbCoUltraExam", "UltraexamID", "UltraExam", "WAB", "WHOLE ABDOMEN");
        exam("tbCoCTExam", "CtExamID", "CTExam", "CTHP", "CRANIAL CT SCAN, PLAIN");
        exam("tbCoCTExam", "CtExamID", "CTExam", "CTCH", "CHEST CT SCAN, PLAIN");
        exam("tbCoHSExam", "HSExamID", "HSExam", "ECG", "12-LEAD ECG");
        department("CT", "CT Scan");
        department("MI", "Mammography");
    }

    // The workspace as the patient list creates it, its tabs usable as after a
    // header load; the header itself is not loaded.
    SendRequestsPage& page()
    {
        frmFinal& w = frmFinal::Get();
        w.Timer1->stop();
        w.tabSSTab1->setEnabled(true);
        return *qobject_cast<SendRequestsPage*>(w.pages[0]);
    }
    CheckList& list(const char* name)
    {
        return *frmFinal::Get().findChild<CheckList*>(QString::fromLatin1(name));
    }
    static QStringList texts(const QListWidget& list)
    {
        QStringList all;
        for (int i = 0; i < list.count(); ++i)
            all << list.item(i)->text();
        return all;
    }

    void labExam(const QString& code, const QVariant& name, const QString& section,
                 const QString& status = "A", const QString& common = "Y")
    {
        insert("BUILD_FILE..tbCoLabExam", {{"LabexamID", code},
                                           {"LabExam", name},
                                           {"SectionCode", section},
                                           {"Status", status},
                                           {"Common", common}});
    }
    void exam(const QString& table, const QString& key, const QString& nameColumn, const QString& code,
              const QString& name, const QString& status = "A", const QString& common = "Y")
    {
        insert("BUILD_FILE.." + table,
               {{key, code}, {nameColumn, name}, {"Status", status}, {"Common", common}});
    }
    void department(const QString& code, const QString& name)
    {
        insert("BUILD_FILE..tbCoRevenueCode",
               {{"RevenueID", code}, {"Revenue", name}, {"IsOtherDepartment", 1}});
    }

    // Ticks an entry and writes its order as a picking list does; returns the row.
    int orderFrom(CheckList& list, int index)
    {
        list.item(index)->setCheckState(Qt::Checked);
        const QString entry = list.item(index)->text();
        const ExamListFields f = readExamListItem(entry);
        FlexGrid& g = *page().mshflexOrders;
        const int row = page().addOrderRow();
        const QString cells[] = {f.department,
                                 f.code,
                                 f.description,
                                 "1",
                                 "350",
                                 f.section,
                                 "N",
                                 "",
                                 list.objectName(),
                                 entry,
                                 QString::number(index),
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 ""};
        for (int c = 1; c <= 17; ++c)
            g.setTextMatrix(row, c, cells[c - 1]);
        return row;
    }
    // An order of the request grid: no list, text or index to give back.
    int orderFromRequestGrid(const QString& dept, const QString& code)
    {
        FlexGrid& g = *page().mshflexOrders;
        const int row = page().addOrderRow();
        g.setTextMatrix(row, 1, dept);
        g.setTextMatrix(row, 2, code);
        g.setTextMatrix(row, 3, "REQUESTED BY CODE");
        return row;
    }
    static int ticked(const QListWidget& list)
    {
        int n = 0;
        for (int i = 0; i < list.count(); ++i)
            n += list.item(i)->checkState() == Qt::Checked;
        return n;
    }
};
