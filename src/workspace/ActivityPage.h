#pragma once
// The "Nurses Activity Request" tab of the workspace: the admission's pending,
// processed and resulted requests, its clinical assessments and the station's
// report list. The header load fills it, the windows that make requests
// reload it when they close, and the room-transfer and discharge-order gates
// read its pending list. A double-click on a pending request cancels it.
#include "workspace/WorkspacePage.h"

class FlexGrid;
class ImageList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class ActivityPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit ActivityPage(frmFinal& workspace);

    // 0 processed, 1 pending, 2 with results.
    FlexGrid* mshflexProcessed[3] = {};
    QLabel* imgRequest[4] = {}; // captions: 0 "Reports", 1 processed, 2 pending, 3 results
    QGroupBox* fraList = nullptr;
    FlexGrid* mshflexList = nullptr; // the assessments of the stay
    QLineEdit* txtMessage = nullptr; // "No Assessment Entered"
    QToolButton* imgPendingRequest[2] = {};
    QLabel* lblPendingRequest[2] = {};
    FlexGrid* mshflexReports = nullptr;
    // The report list's pictures: "Census", "Diet", "Home", "Run", "Cash",
    // "Document", "Medicine", "Orders", "Supplies", "Notice", "lt".
    ImageList* imgListReports = nullptr;
    QPushButton* cmdView[2] = {};

    // Reloads the pending, processed, results and assessment lists of the
    // admission in the header. A failure shows the standard error box; a list
    // it could not load says so in its first line instead of looking empty.
    void Get_CanPenProc();
    // Reloads the pending list alone. Raises db::Error to the caller (after
    // marking the list as not loaded).
    void Reload_PendingRequests();
    // Row 1, column 1 of the pending list: not empty while a request is
    // pending, and while the list could not be loaded.
    bool HasPendingRequests() const;
    // False after a load of the pending list failed, until one succeeds.
    bool PendingListLoaded() const { return pendingLoaded_; }

    // The station's report list, from STATION..tbNurse_ReportList, with a
    // picture by row number (rows 11 and on have none). Failures are passed
    // over: the list stays empty and disabled.
    void LoadReportList();

    // Handlers.
    void mshflexProcessed_DblClick(int index);
    void mshflexReports_DblClick();
    void imgPendingRequest_Click(int index);
    void cmdView_Click(int index);

    void loadPage() override { Get_CanPenProc(); }
    void clearPage() override;

    // The text a list shows in its first line when it could not be loaded.
    static QString notLoadedText();

private:
    void layoutFull(FlexGrid& grid, int cols);
    void layoutPending();
    void layoutAssessments();
    void fillPending();
    void fillCopied(FlexGrid& grid, const QString& kind);
    void fillAssessments();
    void markNotLoaded(FlexGrid& grid);
    void cancelPendingRequest();

    bool pendingLoaded_ = false;
};
