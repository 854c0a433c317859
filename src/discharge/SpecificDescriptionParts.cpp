#include "discharge/SpecificDescriptionParts.h"

#include "controls/KeyFilters.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "discharge/frmHBPSCaseRate.h"
#include "shell/clsParameters.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void buildDescriptionFrame(QDialog& dialog, unsigned bandColour)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setAutoFillBackground(true);
    setBackColor(dialog, 0xE0E0E0);
    auto* border = new QFrame(&dialog);
    border->setObjectName(QStringLiteral("Shape1"));
    border->setFrameShape(QFrame::Box);
    border->setLineWidth(4);
    border->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 4px solid %1; }")
                              .arg(vbColor(bandColour).name()));
    border->setGeometry(0, 0, dialog.width(), dialog.height());
    auto* band = new QLabel(&dialog);
    band->setObjectName(QStringLiteral("Band"));
    band->setAutoFillBackground(true);
    setBackColor(*band, bandColour);
    band->setGeometry(0, 0, dialog.width(), twips(660));
    border->raise();
}

QLineEdit* bandCode(QDialog& dialog, const char* caption, const char* name)
{
    auto* label = new QLabel(QString::fromLatin1(caption), &dialog);
    setForeColor(*label, 0xFFFFFF);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    setTwipsGeometry(*label, 240, 210, 1200, 255);
    auto* box = new QLineEdit(&dialog);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFont(bold);
    box->setAutoFillBackground(true);
    box->setStyleSheet(QStringLiteral("background: transparent; color: white;"));
    setTwipsGeometry(*box, 1440, 180, 3000, 315);
    return box;
}

void okCancelButtons(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel, int top, std::function<void()> onOk,
                     frmHBPSCaseRate& order)
{
    ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("cmdOk"));
    setTwipsGeometry(*ok, 3480, top, 1320, 420);
    cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    setTwipsGeometry(*cancel, 4920, top, 1320, 420);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, &dialog, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog, &order] {
        order.blnCancelled = true;
        dialog.reject();
    });
}

void upperCaseTyping(QPlainTextEdit& box)
{
    onKeyPress(box, [](int& key) {
        if (!Parameters.DisableAutoUCaseHBPS())
            key = KeyPressHelper2.AllUppers(key);
    });
}
