#pragma once
// The pulmonary examinations. A department pick list (DepartmentPickList.h).
#include "ordering/DepartmentPickList.h"

class frmRTfile : public DepartmentPickList {
    Q_OBJECT
public:
    explicit frmRTfile(QWidget* parent = nullptr);

    CheckList* lstListRTS = nullptr;
    QLineEdit* txtRTdept = nullptr;
    QPushButton* cmdRTExit = nullptr;
};
