#pragma once
// A read-only message window: the caller puts the text into txtMessage and
// shows it modally; the text can be read but not edited.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmCustomMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmCustomMessage(QWidget* parent = nullptr);

    QLabel* Picture1 = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
