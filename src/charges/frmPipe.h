#pragma once
// Piped oxygen of the Post Charges window's admission: switched on (a row of
// the tank table opened) or off (the row closed), with what the running
// supply has cost so far at the item's hourly rate.
#include <QDateTime>
#include <QDialog>

class CaptionButton;
class FlexGrid;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class frmPipe : public QDialog {
    Q_OBJECT
public:
    frmPipe(const QString& code, const QString& description, const QString& idNum, const QString& hospNum,
            QWidget* parent = nullptr);
    ~frmPipe() override;

    FlexGrid* Grid = nullptr; // taken, not used
    int SelectedRow = 0;
    QString Code;
    QString Description;

    QLabel* lblHeading = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtTank = nullptr;  // "Rate/hr"
    QLineEdit* txtStart = nullptr; // "Starting Time"
    QLineEdit* txtEnd = nullptr;   // "Time Stopped"
    QLabel* lblConsumed = nullptr; // "Total Amount"
    QRadioButton* Option1[2] = {}; // "ON", "OFF"
    CaptionButton* lblSave = nullptr;
    CaptionButton* lblExit[1] = {};
    QToolButton* imgLegend = nullptr;

    // Whole hours passed between two times: both cut to the hour.
    static long long hoursBetween(const QDateTime& from, const QDateTime& to);

    void Form_Load();
    void lblSave_Click();

private:
    QString idNum_, hospNum_;
    QDateTime start_;
};
