#pragma once
// Precautions: a free text kept with the clinical history of a stay. While
// the stay has one, the workspace's Precautions button flashes in shades of
// yellow; the workspace looks again every minute and after every change.
#include <QObject>
#include <QString>
#include <exception>

class QPushButton;
class QTimer;
class frmFinal;

// The precautions text of a stay (out-patient visits end in "B"); empty when
// there is none. A failed lookup is reported ("Please notify the EDP
// department.", title "Warning") and counts as none.
QString GetPrecautions(const QString& idNum);

// The box of a failed precautions read or save: the error's text and
// "Please notify the EDP department.", critical icon, title "Warning".
void ShowPrecautionsError(const std::exception& error);

// The workspace's precautions check and the flashing of its button.
class PrecautionsWatch : public QObject {
    Q_OBJECT
public:
    explicit PrecautionsWatch(frmFinal& workspace);

    QTimer* tmrPrecautions = nullptr;      // the check, every 60 s
    QTimer* tmrBlinkPrecautions = nullptr; // one colour step, every 50 ms
    short BlinkStep = 0;                   // 0 to 11; kept while the flashing stops

    // After each header load with ShowPrecautions set: show the button, start
    // the minute check and check at once.
    void start();

    void tmrPrecautions_Timer();
    void tmrBlinkPrecautions_Timer();
    void cmdPrecautions_Click();

    // Back colour of the button at a step of the cycle (0x00BBGGRR).
    static quint32 blinkColour(int step);
    // The colour last given to the button.
    quint32 buttonColour() const { return colour_; }

private:
    void paint(quint32 colour);
    frmFinal& workspace_;
    quint32 colour_ = 0x8000000Fu;
};
