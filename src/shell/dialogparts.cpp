#include "shell/dialogparts.h"

#include "controls/KeyFilters.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

void addSignInRows(QWidget* parent, int widthTwips, const QString& heading, const QString& prompt,
                   const QString& userIdCaption, const SignInRows& rows)
{
    rows.heading = headingBand(parent, heading, widthTwips);
    rows.prompt = namedLabel(parent, "lblPrompt", prompt);
    setTwipsGeometry(*rows.prompt, 240, 600, 4020, 255);

    rows.userIdLabel = namedLabel(parent, "lblUserID", userIdCaption);
    setTwipsGeometry(*rows.userIdLabel, 240, 1005, 1455, 255);
    rows.userId = new QLineEdit(parent);
    rows.userId->setObjectName(QStringLiteral("txtUserID"));
    styleCodeBox(*rows.userId);
    setTwipsGeometry(*rows.userId, 1740, 915, 2520, 450);

    rows.accessCodeLabel = namedLabel(parent, "lblAccessCode", QStringLiteral("User Password"));
    setTwipsGeometry(*rows.accessCodeLabel, 240, 1605, 1455, 255);
    rows.accessCode = new QLineEdit(parent);
    rows.accessCode->setObjectName(QStringLiteral("txtAccessCode"));
    rows.accessCode->setEchoMode(QLineEdit::Password);
    styleCodeBox(*rows.accessCode);
    setTwipsGeometry(*rows.accessCode, 1740, 1515, 2520, 450);
}

void signInKeys(QDialog& dialog, QLineEdit* userId, QLineEdit& accessCode, const std::function<void()>& ok)
{
    swallowApostrophe(dialog);
    onKeyPress(dialog, [&dialog](int& keyAscii) {
        if (keyAscii == 27) {
            keyAscii = 0;
            dialog.reject();
        }
    });
    if (userId) {
        onKeyPress(*userId, [&accessCode](int& keyAscii) {
            if (keyAscii == 13) {
                keyAscii = 0;
                accessCode.setFocus();
            }
        });
    }
    onKeyPress(accessCode, [ok](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            ok();
        }
    });
}

void saveCloseButtons(QDialog* dialog, const char* name, QPushButton* (&buttons)[2], int leftTwips, int stepTwips,
                      int topTwips, const std::function<void()>& save)
{
    const char* captions[] = {"&Save", "&Close"};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), dialog);
        buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        buttons[i]->setAutoDefault(false);
        setTwipsGeometry(*buttons[i], leftTwips + i * stepTwips, topTwips, 1140, 435);
    }
    QObject::connect(buttons[0], &QPushButton::clicked, dialog, [save] { save(); });
    QObject::connect(buttons[1], &QPushButton::clicked, dialog, &QDialog::reject);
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
