#pragma once
// The heart station's examinations. A department pick list (DepartmentPickList.h).
#include "ordering/DepartmentPickList.h"

class frmHeart : public DepartmentPickList {
    Q_OBJECT
public:
    explicit frmHeart(QWidget* parent = nullptr);

    CheckList* lstListHS = nullptr;
    QLineEdit* txtHSDept = nullptr;
    QPushButton* cmdHSexit = nullptr;
};
