#pragma once
// The oxygen PSI reading: the nurse gives the tank number, the tank's last
// recorded reading is looked up, and the initial and last readings are
// typed. Save writes the readings and the tank number into columns 12 to 14
// of the caller's entry line and the consumption into Charges.PSIConsumed;
// Close marks the line as no PSI line (column 11 "0"); the exit picture
// leaves everything as the caller set it. Every entry window that charges
// oxygen by pressure opens it the same way.
#include <QDialog>

class CaptionButton;
class FlexGrid;
class QLabel;
class QLineEdit;
class QToolButton;

class frmPSIReading : public QDialog {
    Q_OBJECT
public:
    // The caller has set PSIConsumed to 0, and column 11 of the line to "1"
    // with columns 12 to 14 empty.
    frmPSIReading(FlexGrid* grid, int selectedRow, const QString& code, const QString& description,
                  QWidget* parent = nullptr);
    ~frmPSIReading() override;

    FlexGrid* Grid = nullptr; // not owned
    int SelectedRow = 0;
    QString Code;
    QString Description;

    QLabel* lblHeading = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtTank = nullptr;
    QLineEdit* txtInitialReading = nullptr;
    QLineEdit* txtLastReading = nullptr;
    QLabel* lblConsumed = nullptr;
    CaptionButton* lblExit[2] = {}; // 0 "Close", 1 "Save"
    QToolButton* imgLegend = nullptr; // "Exit"

    void LookupTank();
    bool ValidateInitialReading();
    bool ValidateLastReading();
    void lblExit_Click(int index);
    void imgLegend_Click();

private:
    void Form_Load();
    void initialReadingEnter();
    void lastReadingEnter();
    void unlockReadings();
    void focusAndSelect(QLineEdit* box);
};
