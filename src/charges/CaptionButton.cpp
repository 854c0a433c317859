#include "charges/CaptionButton.h"

#include "controls/Twips.h"

#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

CaptionButton::CaptionButton(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setLit(false);
}

void CaptionButton::setLit(bool lit)
{
    lit_ = lit;
    // The two pictures of the dialogs' image list: blue at rest, yellow lit.
    setStyleSheet(lit ? QStringLiteral("QLabel { background: #FFE45C; color: #000080; border: 1px solid #806000; "
                                       "border-radius: 4px; }")
                      : QStringLiteral("QLabel { background: #2F5FB0; color: white; border: 1px solid #102850; "
                                       "border-radius: 4px; }"));
}

void CaptionButton::enterEvent(QEnterEvent* event)
{
    setLit(true);
    QLabel::enterEvent(event);
}

void CaptionButton::leaveEvent(QEvent* event)
{
    setLit(false);
    QLabel::leaveEvent(event);
}

void CaptionButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

QLabel* smallDialogFrame(QDialog& dialog, const QString& heading, int width, int height, int exitLeft)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setStyleSheet(dialog.styleSheet() + QStringLiteral(" %1 { border: 2px outset #7F9DB9; }")
                                                   .arg(QLatin1String(dialog.metaObject()->className())));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    dialog.setFont(font);
    dialog.setFixedSize(twips(width), twips(height));
    auto* label = new QLabel(heading, &dialog);
    label->setObjectName(QStringLiteral("lblHeading"));
    QFont big = font;
    big.setPointSize(12);
    big.setBold(true);
    label->setFont(big);
    setTwipsGeometry(*label, 240, 120, width - 900, 375);
    auto* exit = new QToolButton(&dialog);
    exit->setObjectName(QStringLiteral("imgLegend"));
    exit->setText(QStringLiteral("X"));
    exit->setToolTip(QStringLiteral("Exit"));
    exit->setAutoRaise(true);
    setTwipsGeometry(*exit, exitLeft, 60, 360, 360);
    QObject::connect(exit, &QToolButton::clicked, &dialog, &QDialog::reject);
    return label;
}

QLabel* fieldCaption(QWidget& parent, const char* text, int top)
{
    auto* label = new QLabel(QString::fromLatin1(text), &parent);
    setTwipsGeometry(*label, 240, top, 1500, 300);
    return label;
}

QLabel* readOnlyField(QWidget& parent, const char* name, int left, int top, int width)
{
    auto* label = new QLabel(&parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    setTwipsGeometry(*label, left, top, width, 300);
    return label;
}

QLineEdit* entryBox(QWidget& parent, const char* name, int left, int top, int width)
{
    auto* box = new QLineEdit(&parent);
    box->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*box, left, top, width, 315);
    return box;
}
