#pragma once
// The audiometry examinations. A department pick list (DepartmentPickList.h).
#include "ordering/DepartmentPickList.h"

class frmAudio : public DepartmentPickList {
    Q_OBJECT
public:
    explicit frmAudio(QWidget* parent = nullptr);

    CheckList* lstListAudio = nullptr;
    QLineEdit* txtAUDept = nullptr;
    QPushButton* cmdAUexit = nullptr;
};
