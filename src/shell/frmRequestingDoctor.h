#pragma once
// The requesting-doctor prompt: before requests or charges are posted, the
// nurse names the doctor who asked for them: the admission's attending
// doctor, one found by the code search, or code "0" with a typed name. It
// cannot be cancelled; it closes only with both a code and a name, which it
// leaves in RequestingDoctor.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

struct RequestingDoctorValues {
    QString RequestingDoctorCode; // "0" for a doctor given by name only
    QString RequestingDoctorName;
};
extern RequestingDoctorValues RequestingDoctor;

class frmRequestingDoctor : public QDialog {
    Q_OBJECT
public:
    // `attendingDoctorCode`: the admission's first attending doctor, offered first.
    explicit frmRequestingDoctor(const QString& attendingDoctorCode = QString(), QWidget* parent = nullptr);
    ~frmRequestingDoctor() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtRequestingDoctor[2] = {}; // 0 the name, 1 the code
    QToolButton* cmdReqDoc = nullptr;
    QPushButton* cmdOption = nullptr; // "OK"

    // The check of the code box; false keeps the focus where the nurse must
    // act (code box or name box).
    bool validateCode();
    void cmdReqDoc_Click();
    void cmdOption_Click();

public slots:
    void reject() override; // there is no leaving without a doctor

private:
    void focusChanged(QWidget* old, QWidget* now);
    bool pickDoctor(const QString& code);

    bool validating_ = false;
    bool validated_ = false; // the code box passed since it last changed
};

// Shows the prompt modally; afterwards RequestingDoctor holds the doctor.
void AskRequestingDoctor(const QString& attendingDoctorCode, QWidget* parent = nullptr);
