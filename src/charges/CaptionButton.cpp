#include "charges/CaptionButton.h"

#include <QMouseEvent>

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
