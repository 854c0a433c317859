#include "shell/dialogparts.h"

#include "controls/Twips.h"
#include "controls/VbColor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* headingBand(QWidget* parent, const QString& text, int widthTwips)
{
    QLabel* heading = namedLabel(parent, "lblHeading", text);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(12);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    heading->setAutoFillBackground(true);
    setBackColor(*heading, 0x00800000); // navy
    setForeColor(*heading, 0x00FFFFFF);
    setTwipsGeometry(*heading, 0, 0, widthTwips, 495);
    return heading;
}

void styleCodeBox(QLineEdit& box)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(14.25);
    box.setFont(font);
    setForeColor(box, 0x00FF0000);
    setBackColor(box, 0x00FFFFFF);
}

QString boxText(const QPlainTextEdit& box)
{
    QString text = box.toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void setBoxText(QPlainTextEdit& box, const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setPlainText(plain);
}

QString reasonForStorage(const QString& text)
{
    QString reason = text;
    reason.replace(QLatin1Char('\r'), QLatin1Char(' '));
    reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return reason.trimmed();
}

QString appendRemark(const QString& boxText, const QString& pick)
{
    if (pick.isEmpty() || boxText.contains(pick.trimmed(), Qt::CaseSensitive))
        return boxText;
    if (boxText.trimmed().isEmpty())
        return boxText + pick;
    return boxText + QStringLiteral(", ") + pick;
}
