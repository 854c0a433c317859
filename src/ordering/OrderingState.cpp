#include "ordering/OrderingState.h"

#include "ordering/frmRemarks.h"

RemarksResultValues RemarksResult;
QString ExamAmount;

void resetOrderingState()
{
    RemarksResult = RemarksResultValues{};
    ExamAmount.clear();
    frmRemarks::DeptID.clear();
    frmRemarks::ExamID.clear();
}
