#pragma once
// The neurology examinations; the only pick list with a close box. A department pick list
// (DepartmentPickList.h).
#include "ordering/DepartmentPickList.h"

class frmNeuRoExams : public DepartmentPickList {
    Q_OBJECT
public:
    explicit frmNeuRoExams(QWidget* parent = nullptr);

    CheckList* lstListNeuro = nullptr;
    QLineEdit* txtNEDept = nullptr;
    QPushButton* cmdNEexit = nullptr;
};
