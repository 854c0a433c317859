#include "shell/frmCustomMessage.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

frmCustomMessage::frmCustomMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCustomMessage"));
    setWindowTitle(QStringLiteral("Message"));
    setFixedSize(twips(6555), twips(1710));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(twips(555), twips(555)));
    Picture1->setGeometry(twips(150), twips(180), twips(585), twips(555));
    Picture1->setFocusPolicy(Qt::StrongFocus);

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setPlainText(QStringLiteral("Message here.\n"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrameShape(QFrame::NoFrame);
    txtMessage->setGeometry(twips(810), twips(270), twips(5505), twips(945));
    txtMessage->viewport()->setCursor(Qt::ArrowCursor);
    txtMessage->setTextInteractionFlags(Qt::NoTextInteraction);
    setBackColor(*txtMessage, 0x8000000F);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(2760), twips(1320), twips(1035), twips(315));
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // Focus never rests on the text or the icon: it goes on to the button.
    txtMessage->installEventFilter(this);
    Picture1->installEventFilter(this);
}

bool frmCustomMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtMessage || watched == Picture1))
        Command1->setFocus(Qt::OtherFocusReason);
    return QDialog::eventFilter(watched, event);
}
