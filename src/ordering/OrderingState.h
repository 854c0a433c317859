#pragma once
// Program-wide state of examination ordering: what the remarks dialog hands
// back to the window that asked it, and the price of the examination being
// added to the orders. Tests call resetOrderingState() between cases.
#include "shell/globals.h"

#include <QString>

// The answers of the remarks dialog, read by the caller right after it closes.
// The specimen, transplant and dialysis codes are the shell's own
// (Shell.SpecimenCode, ...): the workspace resets them and the laboratory
// forwarding reads them there, so they are kept in that one place.
struct RemarksResultValues {
    QString StatRequest;     // "Y" or "N"; written by OK only
    QString RequestRemarks;  // as typed; emptied when the dialog loads
    QString ProcedureReason; // as typed; written by OK only
    bool AMPickUp = false;
    bool UsePortable = false;
    bool RemarksCancelled = false; // left with Esc; the caller sets it back

    QString& SpecimenCode() const { return Shell.SpecimenCode; }
    QString& TransplantCode() const { return Shell.TransplantCode; }
    QString& DialysisCode() const { return Shell.DialysisCode; }
};

extern RemarksResultValues RemarksResult;

// The price of the examination being added to the orders grid (" 150"),
// empty when it has none.
extern QString ExamAmount;

void resetOrderingState();
