#include "ordering/frmNeuRoExams.h"

frmNeuRoExams::frmNeuRoExams(QWidget* parent)
    : DepartmentPickList({"frmNeuRoExams", "Neurology Examinations", "NE", "STATION..NeuroExams",
                          "lstListNeuro", "txtNEDept", "cmdNEexit", true, Pricing::PriceClass},
                         parent)
{
    lstListNeuro = list();
    txtNEDept = departmentBox();
    cmdNEexit = closeButton();
}
