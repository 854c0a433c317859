#include "nursing/NursingControls.h"

#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"

#include <QGroupBox>

QLabel* placeCaption(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(twips(left), twips(top));
    label->adjustSize();
    return label;
}

QPushButton* placeButton(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                         int height)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    setTwipsGeometry(*button, left, top, width, height);
    return button;
}

QGroupBox* placeFrame(QWidget* parent, const QString& name, const QString& title, int left, int top, int width,
                      int height)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    setTwipsGeometry(*frame, left, top, width, height);
    return frame;
}

bool askActingUser(const QString& question, const QString& title)
{
    for (;;) {
        frmTransaction_UserValidation dialog;
        showModal(dialog);
        if (!Shell.ValidatedUserID.trimmed().isEmpty())
            return true;
        if (MsgBox(QStringLiteral("Unable to continue this transaction! \r\n") + question, vbYesNo + vbInformation,
                   title) != vbYes)
            return false;
    }
}
