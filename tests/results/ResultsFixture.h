#pragma once
// The workspace on admission A1 of patient H1 (room CCU-01), its header
// loaded, with a signed-on nurse who may view results. The middle tier's
// result list is the real one, counting its calls by kind; the laboratory
// result viewer records what it was given instead of showing it.
#include "components/Labresultviewer.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "support/StationTest.h"

#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class FlexGrid;
class ViewResultsPage;
class frmFinal;

class CountingResults : public clsResults {
public:
    CountingResults() : clsResults(QString()) {}
    db::Recordset GetResults(const QString& connectionString, const QString& idNum, const QString& kind) override;

    QMap<QString, int> calls;                    // by kind
    std::function<void(const QString&)> onCall;  // runs before each list is read
};

class RecordingViewer : public Labresultviewer {
public:
    void Show_Results() override;

    int shows = 0;
    Labresultviewer given; // the properties at the last Show_Results
};

class ResultsFixture : public StationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The workspace opened from the patient list (every first-visit flag
    // raised), its header loaded; tab 0 shows.
    frmFinal& open();
    frmFinal& ws() const { return *ws_; }
    ViewResultsPage& page() const;
    // Chooses a tab of the workspace, or a sub-tab of the results tab, as the nurse does.
    void chooseTab(int tab);
    void chooseSubTab(int tab);
    // Clicks a row of a grid.
    static void click(FlexGrid& grid, int row);
    static QStringList row(const FlexGrid& grid, int r, int from = 1);

    // A released laboratory result of A1; `more` adds or replaces columns.
    void labResult(const QString& requestNum, const QString& section, const QString& exam, const QVariant& result,
                   const QVariant& when, const Values& more = {});
    // A released radiology result of A1 in RADIOLOGY's table `table`.
    void radiologyResult(const QString& table, const QString& requestNum, const QDateTime& when, const Values& more = {});

    static QDateTime day(int d, int hour = 8, int minute = 0) { return QDateTime(QDate(2025, 3, d), QTime(hour, minute)); }
    static QString errorBox(const QString& text) { return text + QStringLiteral("\n\nPlease notify your IT department."); }

    CountingResults results;
    RecordingViewer viewer;

private:
    clsPatientSearch search_;
    clsRequest requests_{QString()};
    frmFinal* ws_ = nullptr;
};

// The same with the report engine's output caught: direct prints go to a
// spool folder (no printer) and are listed; viewer windows open in a child
// area of a stand-in main window and are listed in the order they opened.
class ResultsReportsFixture : public ResultsFixture {
protected:
    ResultsReportsFixture();
    ~ResultsReportsFixture() override;
    void SetUp() override;
    void TearDown() override;

    struct OpenedReport {
        QString file;        // the definition's file name
        QString caption;     // the viewer window's
        QStringList values;  // the values its fields were given, in order
        QString text;        // as laid out
    };
    std::vector<OpenedReport> opened;
    QStringList viewerCaptions() const;
    // The text of the current report as laid out.
    static QString reportText();
    // The text of a printed (spooled) PDF.
    static QString pdfText(const QString& path);

    QStringList printed;                   // spool files, in order
    std::function<void()> onPrint;         // runs as each direct print is spooled

private:
    QTemporaryDir spool_;
    class Host;
    std::unique_ptr<Host> host_;
};
