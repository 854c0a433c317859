#include "assessments/frmAssessmentClinical.h"

frmAssessmentClinical::frmAssessmentClinical(QWidget* parent)
    : AssessmentWindow(QStringLiteral("frmAssessmentClinical"),
                       QStringLiteral("Assessment Entry For Clinical Departments"), AssessmentPolicy{},
                       parent)
{
    Form_Load();
}

frmAssessmentClinical::~frmAssessmentClinical() = default;
