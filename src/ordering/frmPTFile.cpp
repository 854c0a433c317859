#include "ordering/frmPTFile.h"

frmPTFile::frmPTFile(QWidget* parent)
    : DepartmentPickList(
          {"frmPTFile", "PTExaminations", "PT", "STATION..PTExams", "lstListPT", "txtPtDept", "cmdPTExit"},
          parent)
{
    lstListPT = list();
    txtPtDept = departmentBox();
    cmdPTExit = closeButton();
}
