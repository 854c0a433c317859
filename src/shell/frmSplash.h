#pragma once
// The splash window shown for one second once the main window is up: the
// product family's name and the program's name, letter by letter.
#include <QDialog>

class QLabel;
class QTimer;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    static constexpr int NameLetters = 9; // the last one is hidden but at the stroke unit
    QLabel* lblFamily[7] = {};
    QLabel* lblRegistered = nullptr;
    QLabel* lblName[NameLetters] = {};
    QLabel* lblTrademark = nullptr;
    QLabel* lblForWindows = nullptr;
    QTimer* Timer1 = nullptr;

    // The station's letters as shown (the visible name letters joined).
    QString shownName() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
