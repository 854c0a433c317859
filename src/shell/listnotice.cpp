#include "shell/listnotice.h"

#include <QFont>
#include <QLineEdit>

QLineEdit* emptyListNotice(QWidget* parent, const QString& text)
{
    auto* notice = new QLineEdit(text, parent);
    notice->setObjectName(QStringLiteral("txtMessage"));
    notice->setReadOnly(true);
    notice->setFrame(false);
    notice->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(14.25);
    big.setBold(true);
    notice->setFont(big);
    notice->hide();
    return notice;
}
