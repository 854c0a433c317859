#pragma once
// Charge-slip numbers and the charge-slip print, for every window that posts
// charges under a slip (Post Charges, the receivable update, the walk-in
// assessments).
#include <QString>
#include <optional>

// Takes the station's next free charge-slip number, "C<counter>A": every
// number already used as a reference is skipped, each number taken or
// skipped advances the counter, and a write-back that lost the race with
// another workstation reads the row again. Empties the print staging of that
// number (other slips' lines stay) and
// sets Charges.SlipNumberTaken. Without a counter row nothing comes back: the
// save rolls back, then tells the nurse with ShowNoChargeSlipCounter, so that
// no box is open while its transaction holds the counter. Runs on the shared
// connection (within the caller's transaction); a failing statement raises
// db::Error.
std::optional<QString> AllocateChargeSlipNumber();
// The same number taken the same way, for a save that prints a slip of its
// own (the walk-in assessment): the charge-slip print staging is left alone.
std::optional<QString> TakeChargeSlipNumber();
// "No chargeslip sequence number set for CCU.", once the save has rolled back.
void ShowNoChargeSlipCounter();

// The sixteen values of the charge-slip report, by position.
struct ChargeSlipPrint {
    QString number;      // 0
    QString patient;     // 1
    QString hospNum;     // 2
    QString age, sex;    // 3: "age / sex", both trimmed
    QString membership;  // 4
    QString guarantor;   // 5
    QString room;        // 6
    QString idNum;       // 7
    QString postedAt;    // 8, and 9 unless a reprint: "mm/dd/yyyy hh:mm:ss AM/PM"
    QString doctor;      // 10
    QString admissionType; // 11
    QString userName;    // 12, 14
    QString userId;      // 13 with the name
    bool reprint = false; // 15: "REPRINTED COPY" or "ORIGINAL COPY"
};

// Removes the slip's print lines this workstation staged: once the slip has
// been shown, or when it is not printed, nothing prints them again (a reprint
// stages the slip anew). Another workstation's staging of the number stays.
void ReleaseChargeSlipStaging(const QString& number);

// The slip's "Printed:" time (position 9): the save's own time on the copy
// printed as the save ends, the server's clock now on a reprint. Raises
// db::Error when the clock cannot be read.
QString slipPrintedAt(bool reprint, const QString& postedAt);

// Shows the slip in a new report viewer on the pre-printed form or on blank
// paper, without asking, then releases its staged lines. Raises what the
// report engine raises.
void ShowChargeSlip(const ChargeSlipPrint& slip, bool preprinted);

// Shows the slip in a new report viewer while the hospital prints slips: on
// the blank form where the hospital has no pre-printed ones, else on the
// form the nurse picks; otherwise releases its staged lines. Raises what the
// report engine raises.
void PrintChargeSlip(const ChargeSlipPrint& slip);
