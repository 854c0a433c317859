#pragma once
// Program-wide state of the assessment windows: what the remarks and lab
// specimen dialog hands back for one line. One instance, `Assessments`;
// tests call resetAssessmentsState().
#include <QString>

struct AssessmentsState {
    QString AssessmentRemarks;      // at most 100 characters, one line, no apostrophe
    QString AssessmentSpecimenCode; // "0": a laboratory exam without specimen; empty: not a laboratory line
};

extern AssessmentsState Assessments;

void resetAssessmentsState();
