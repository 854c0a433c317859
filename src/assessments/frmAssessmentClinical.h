#pragma once
// The clinical assessment: what a cash-basis patient pays at the cashier
// before the clinical departments serve them, with each line's remarks and
// laboratory specimen. Opened modally by the workspace's "Clinical
// Assessment"; the window's work is the assessment window's, by its defaults.
#include "assessments/AssessmentWindow.h"

class frmAssessmentClinical : public AssessmentWindow {
    Q_OBJECT
public:
    explicit frmAssessmentClinical(QWidget* parent = nullptr);
    ~frmAssessmentClinical() override;
};
