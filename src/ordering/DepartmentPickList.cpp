#include "ordering/DepartmentPickList.h"

#include "controls/CheckList.h"
#include "controls/Twips.h"

#include <QLineEdit>
#include <QPushButton>

DepartmentPickList::DepartmentPickList(const Names& names, QWidget* parent)
    : QDialog(parent), department_(QString::fromLatin1(names.department)),
      catalogue_(QString::fromLatin1(names.catalogue))
{
    setObjectName(QString::fromLatin1(names.window));
    setWindowTitle(QString::fromLatin1(names.caption));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (names.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(twips(5520), twips(5115));

    list_ = new CheckList(this);
    list_->setObjectName(QString::fromLatin1(names.list));
    QFont fixedPitch(QStringLiteral("Courier New"));
    fixedPitch.setStyleHint(QFont::TypeWriter);
    fixedPitch.setPointSizeF(9.75);
    list_->setFont(fixedPitch);
    setTwipsGeometry(*list_, 60, 60, 5400, 4440);

    departmentBox_ = new QLineEdit(this);
    departmentBox_->setObjectName(QString::fromLatin1(names.departmentBox));
    departmentBox_->hide();

    closeButton_ = new QPushButton(QStringLiteral("&Close"), this);
    closeButton_->setObjectName(QString::fromLatin1(names.closeButton));
    setTwipsGeometry(*closeButton_, 4200, 4590, 1260, 405);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::hide);
}
