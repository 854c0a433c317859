#pragma once
// The CT scan examinations. A department pick list (DepartmentPickList.h).
#include "ordering/DepartmentPickList.h"

class frmCTfile : public DepartmentPickList {
    Q_OBJECT
public:
    explicit frmCTfile(QWidget* parent = nullptr);

    CheckList* lstListCT = nullptr;
    QLineEdit* txtCtdept = nullptr;
    QPushButton* cmdCtexit = nullptr;
};
