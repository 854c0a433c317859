#include "ordering/OrderingState.h"

#include "ordering/SaveOrders.h"
#include "ordering/frmRemarks.h"
#include "shell/frmRequestingDoctor.h"

RemarksResultValues RemarksResult;
QString ExamAmount;

void resetOrderingState()
{
    RemarksResult = RemarksResultValues{};
    ExamAmount.clear();
    frmRemarks::DeptID.clear();
    frmRemarks::ExamID.clear();
    LabRequestNum.clear();
    LabReferenceNum.clear();
    RequestingDoctor = {};
}
