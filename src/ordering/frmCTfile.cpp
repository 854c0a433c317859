#include "ordering/frmCTfile.h"

frmCTfile::frmCTfile(QWidget* parent)
    : DepartmentPickList({"frmCTfile", "CT Scan Examinations", "CT", "STATION..CTExams", "lstListCT",
                          "txtCtdept", "cmdCtexit", false, Pricing::RateClass, true},
                         parent)
{
    lstListCT = list();
    txtCtdept = departmentBox();
    cmdCtexit = closeButton();
}
