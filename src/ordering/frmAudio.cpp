#include "ordering/frmAudio.h"

frmAudio::frmAudio(QWidget* parent)
    : DepartmentPickList({"frmAudio", "Audiometry Examinations", "AU", "STATION..AudioExams", "lstListAudio",
                          "txtAUDept", "cmdAUexit", false, Pricing::None},
                         parent)
{
    lstListAudio = list();
    txtAUDept = departmentBox();
    cmdAUexit = closeButton();
}
