#include "ordering/frmNuclear.h"

frmNuclear::frmNuclear(QWidget* parent)
    : DepartmentPickList({"frmNuclear", "Nuclear Medicine Examinations", "NU", "STATION..NuclearExams",
                          "lstListNuclear", "txtNUDept", "cmdNUexit"},
                         parent)
{
    lstListNuclear = list();
    txtNUDept = departmentBox();
    cmdNUexit = closeButton();
}
