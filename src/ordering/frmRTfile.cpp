#include "ordering/frmRTfile.h"

frmRTfile::frmRTfile(QWidget* parent)
    : DepartmentPickList({"frmRTfile", "Pulmonary Examinations", "PA", "STATION..RTSExams", "lstListRTS",
                          "txtRTdept", "cmdRTExit"},
                         parent)
{
    lstListRTS = list();
    txtRTdept = departmentBox();
    cmdRTExit = closeButton();
}
