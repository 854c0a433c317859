#pragma once
// The nuclear medicine examinations. A department pick list (DepartmentPickList.h).
#include "ordering/DepartmentPickList.h"

class frmNuclear : public DepartmentPickList {
    Q_OBJECT
public:
    explicit frmNuclear(QWidget* parent = nullptr);

    CheckList* lstListNuclear = nullptr;
    QLineEdit* txtNUDept = nullptr;
    QPushButton* cmdNUexit = nullptr;
};
