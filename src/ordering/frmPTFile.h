#pragma once
// The physical therapy examinations. A department pick list (DepartmentPickList.h).
#include "ordering/DepartmentPickList.h"

class frmPTFile : public DepartmentPickList {
    Q_OBJECT
public:
    explicit frmPTFile(QWidget* parent = nullptr);

    CheckList* lstListPT = nullptr;
    QLineEdit* txtPtDept = nullptr;
    QPushButton* cmdPTExit = nullptr;
};
