#include "assessments/AssessmentsState.h"

AssessmentsState Assessments;

void resetAssessmentsState()
{
    Assessments = AssessmentsState{};
}
