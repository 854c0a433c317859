#pragma once
// "Verified Results": the station's verified laboratory, X-ray, CT and
// ultrasound results waiting to be printed, a tab each. Print All prints every
// row of a tab, Print Tagged the row last clicked; each result printed is
// marked, so that it leaves the lists and the main window's results poll.
// Opened modally by the main window's flashing results button.
#include <QDialog>

class FlexGrid;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

class frmAutoPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmAutoPrint(QWidget* parent = nullptr);

    // The opener: loads the lists and shows the window modally, or, with
    // nothing to print, says so and never shows it.
    static void Open();

    QTabWidget* tabViewResults = nullptr;
    QGroupBox* fraResults[4] = {};
    FlexGrid* grdResults = nullptr;
    FlexGrid* mshflexRadiology[3] = {}; // X-ray, CT, ultrasound
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdXrayPrintAll = nullptr;
    QPushButton* cmdPrintTag = nullptr;
    QPushButton* cmdXrayExit = nullptr;
    QPushButton* cmdPrintAllCT = nullptr;
    QPushButton* cmdPrintCT = nullptr;
    QPushButton* cmdCTExit = nullptr;
    QPushButton* cmdPrintAllUltra = nullptr;
    QPushButton* cmdPrintUltra = nullptr;
    QPushButton* cmdUltraExit = nullptr;
    QProgressBar* pbarPrint = nullptr;
    QProgressBar* pbarXray = nullptr;
    QProgressBar* pbarCT = nullptr;
    QProgressBar* pbarUltra = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblXray = nullptr;
    QLabel* lblCT = nullptr;
    QLabel* lblUltra = nullptr;

    bool HasLabResults = false;
    bool HasXrayResults = false;
    bool HasCTResults = false;
    bool HasUltrasoundResults = false;
    bool PrintAllMode = false;

    // Clears the flags and loads the lists; false when none has a row (the
    // message was shown and the window closed).
    bool Form_Load();

    // Handlers.
    void cmdAll_Click();
    void cmdXrayPrintAll_Click();
    void cmdPrintAllCT_Click();
    void cmdPrintAllUltra_Click();
    void cmdPrint_Click();
    void cmdPrintTag_Click();
    void cmdPrintCT_Click();
    void cmdPrintUltra_Click();

private:
    // Tab 0 laboratory, 1 X-ray, 2 CT, 3 ultrasound.
    struct Tab;
    Tab tab(int index);
    void LoadResultLists();
    void loadList(int index);
    void InitResultGrids();
    void SelectResultTabs();
    void printAll(int index);
    void printTagged(int index);
    void printRow(int index);
    void PrintLabResult();
    void printRadiology(int index);

    bool closed_ = false;
};
