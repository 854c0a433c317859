#include "shell/frmMessage.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "shell/globals.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

frmMessage::frmMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("IMPORTANT MESSAGE"));
    setFixedSize(twips(7575), twips(1620));
    setAutoFillBackground(true);
    setBackColor(*this, 0x0080FFFF);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setText(QStringLiteral(
        "  The request entered were not yet sent to the departments!                      Press Yes Button to send "
        "the request now                                  Press No Button to cancel the request."));
    lblMessage->setWordWrap(true);
    lblMessage->setGeometry(0, 0, twips(7575), twips(975));
    // The old screen face of the message is not on the stations' machines and
    // its stand-in is far wider: the narrow face keeps the message's lines.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    font.setBold(true);
    lblMessage->setFont(font);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(twips(480), twips(480)));
    Image1->setGeometry(twips(270), twips(420), twips(480), twips(480));
    Image1->lower();

    QFont buttons(QStringLiteral("Arial"));
    buttons.setPointSize(12);
    buttons.setBold(true);
    const QString captions[2] = {QStringLiteral("YES"), QStringLiteral("NO")};
    const int lefts[2] = {2400, 3780};
    for (int i = 0; i < 2; ++i) {
        cmdOption[i] = new QPushButton(captions[i], this);
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        cmdOption[i]->setFont(buttons);
        cmdOption[i]->setGeometry(twips(lefts[i]), twips(1110), twips(945), twips(375));
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
}

void frmMessage::cmdOption_Click(int index)
{
    Shell.MessageYes = index == 0;
    accept();
}
