#include "controls/MsgBox.h"
#include "controls/MsgBoxButtons.h"
#include "controls/Modal.h"
#include "controls/KeyFilters.h"
#include "controls/PrintableText.h"
#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

QString& customTitle()
{
    static QString title;
    return title;
}

MsgBoxHook& msgBoxHook()
{
    static MsgBoxHook hook;
    return hook;
}

InputBoxHook& inputBoxHook()
{
    static InputBoxHook hook;
    return hook;
}

ModalHook& modalHook()
{
    static ModalHook hook;
    return hook;
}

QString resolvedTitle(const QString& title)
{
    return title.isNull() ? programTitle() : title;
}


QMessageBox::Icon messageIcon(int buttons)
{
    switch (buttons & vbIconMask) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Texts are written with CR LF line breaks; a label wants plain line feeds.
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A box belongs to the window in front: the modal dialog that is open (a
// frameless one such as the oxygen reading is not always the active window
// yet when it raises a box), else the active window.
QWidget* boxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Centred on its window once it knows its own size: Qt places a dialog
// before the box has measured its text, and by the window manager's guess
// at frames, which left it over a small window's corner.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner)
            return;
        QRect placed(QPoint(), size());
        placed.moveCenter(owner->frameGeometry().center());
        if (const QScreen* screen = owner->screen()) {
            const QRect room = screen->availableGeometry();
            placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width())));
            placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height())));
        }
        move(placed.topLeft());
    }
};

} // namespace

QMessageBox::StandardButton msgBoxStandardButton(int answer)
{
    switch (answer) {
    case vbOK:
        return QMessageBox::Ok;
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QString programTitle()
{
    if (!customTitle().isEmpty())
        return customTitle();
    return QString::fromLatin1(ProgramName);
}

void setProgramTitle(const QString& title)
{
    customTitle() = title;
}

std::vector<int> msgBoxButtons(int buttons)
{
    switch (buttons & vbButtonsMask) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int msgBoxEscapeAnswer(int buttons)
{
    switch (buttons & vbButtonsMask) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbAbortRetryIgnore:
        return vbAbort;
    case vbYesNo:
        return vbNo;
    default:
        return vbOK;
    }
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    const QString caption = resolvedTitle(title);
    if (msgBoxHook())
        return msgBoxHook()(prompt, buttons, caption);

    CentredMessageBox box(messageIcon(buttons), caption, displayText(prompt), QMessageBox::NoButton,
                          boxOwner());
    const std::vector<int> answers = msgBoxButtons(buttons);
    QList<QAbstractButton*> shown;
    for (int answer : answers)
        shown << box.addButton(msgBoxStandardButton(answer));
    const int defaultIndex = (buttons & vbDefaultButtonMask) >> 8;
    if (defaultIndex < int(shown.size()))
        box.setDefaultButton(qobject_cast<QPushButton*>(shown[defaultIndex]));
    box.exec();
    const int pressed = shown.indexOf(box.clickedButton());
    return pressed >= 0 ? answers[size_t(pressed)] : msgBoxEscapeAnswer(buttons);
}

QString quotedInMessage(const QString& pasted, int shown)
{
    // A paste may carry control characters (ESC, BEL), which a label draws
    // raw, and format characters such as direction marks, after which the
    // rest of the message is drawn the other way round. A line break or tab
    // becomes a blank.
    QString typed;
    typed.reserve(pasted.size());
    for (const QChar c : pasted) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            typed += QLatin1Char(' ');
        else if (!isControlOrFormatCharacter(c.unicode()))
            typed += c;
    }
    if (typed.size() <= shown)
        return typed;
    // No surrogate pair cut in two.
    const int cut = typed.at(shown - 1).isHighSurrogate() ? shown - 1 : shown;
    return typed.left(cut) + QStringLiteral("...");
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString caption = resolvedTitle(title);
    if (inputBoxHook())
        return inputBoxHook()(prompt, caption, defaultText);
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, displayText(prompt),
                                               QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString(QLatin1String(""));
}

MsgBoxHook setMsgBoxHook(MsgBoxHook hook)
{
    return std::exchange(msgBoxHook(), std::move(hook));
}

InputBoxHook setInputBoxHook(InputBoxHook hook)
{
    return std::exchange(inputBoxHook(), std::move(hook));
}

int showModal(QDialog& dialog)
{
    if (modalHook())
        return modalHook()(dialog);
    return dialog.exec();
}

ModalHook setModalHook(ModalHook hook)
{
    return std::exchange(modalHook(), std::move(hook));
}
