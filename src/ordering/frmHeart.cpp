#include "ordering/frmHeart.h"

frmHeart::frmHeart(QWidget* parent)
    : DepartmentPickList({"frmHeart", "Heart Station Examinations", "HS", "STATION..HSExams", "lstListHS",
                          "txtHSDept", "cmdHSexit"},
                         parent)
{
    lstListHS = list();
    txtHSDept = departmentBox();
    cmdHSexit = closeButton();
}
