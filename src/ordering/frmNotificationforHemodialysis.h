#pragma once
// "Notification for Hemodialysis": the station asks the hemodialysis unit to
// dialyse the workspace's patient (date and time, access, dialyzer, doctors,
// dialysate, heparin, payment), and lists and revokes the station's requests.
// One stored-procedure call per request, outside any transaction; a patient
// with a pending notification cannot be notified again.
//
// The opener sets IDNum, then HospNum, runs Form_Load and shows it modally.
#include <QDialog>

class FlexGrid;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class frmFinal;

class frmNotificationforHemodialysis : public QDialog {
    Q_OBJECT
public:
    explicit frmNotificationforHemodialysis(frmFinal& workspace, QWidget* parent = nullptr);

    QString IDNum;   // the admission
    QString HospNum; // the patient

    QGroupBox* fraHemodialysis = nullptr;
    QLabel* lblInfo[9] = {};
    QLabel* lblData[9] = {};
    QDateTimeEdit* dtpHemo[2] = {}; // the date, the time
    QLineEdit* txtDuration = nullptr;
    QRadioButton* optAccessType[6] = {};
    QLineEdit* txtDialyzer[2] = {}; // search text then description; the code (hidden)
    QPushButton* cmdDialyzer = nullptr;
    QLineEdit* txtConsultant[2] = {};
    QPushButton* cmdConsultant = nullptr;
    QLineEdit* txtResident[2] = {};
    QPushButton* cmdResident = nullptr;
    QPlainTextEdit* txtDiagnosis = nullptr;
    QRadioButton* optDialysate[5] = {};
    QLineEdit* txtHeparin = nullptr;
    QLineEdit* txtPS = nullptr;
    QPlainTextEdit* txtOthers = nullptr;
    QRadioButton* optTransaction[2] = {}; // Cash, Charge
    QPushButton* cmdList = nullptr;
    QPushButton* cmdOption[2] = {}; // save, "Exit"
    QFrame* Picture6 = nullptr;     // the dialyzer pick panel
    FlexGrid* mshflexDialyzer = nullptr;
    QGroupBox* fraList = nullptr;
    FlexGrid* mshflexLsitHemodialysis = nullptr;

    // The server's clock, the dialyzers, the patient header, the compact
    // layout. A failing step is shown and the window stays usable.
    void Form_Load();
    void ShowPatientData(const QString& idNum);
    void LoadDialyzers();
    void LoadHemoRequests();
    bool HasPendingHemoRequest();

    void cmdDialyzer_Click();
    void mshflexDialyzer_Click();
    void cmdConsultant_Click();
    void cmdResident_Click();
    void cmdList_Click();
    void cmdOption_Click(int index);
    void mshflexLsitHemodialysis_DblClick();

    bool expanded() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void searchDoctor(QLineEdit* const (&boxes)[2]);
    void setLayoutExpanded(bool expanded);
    void save();

    frmFinal& workspace_;
};
