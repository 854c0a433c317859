#pragma once
// The questions a picking window asks before it adds an examination, a
// medicine or a supply to the orders: is it pending, was it done or posted
// today, which specimen, STAT or routine, laboratory profiles and the largest
// quantity.
//
// Database errors are raised as db::Error to the calling window.
#include <QString>

class FlexGrid;
class QAbstractButton;
class QListWidget;

// True (after an OK box titled "Confirmation") when the same item is requested
// and still pending for the admission.
bool IsExamPending(const QString& idNum, const QString& itemCode, const QString& departmentCode);
// True when the item was processed today and the nurse answers No to repeating it.
bool ConfirmRepeatProcessed(const QString& idNum, const QString& itemCode, const QString& departmentCode);
// The same for an item posted to the account today.
bool ConfirmRepeatPosted(const QString& idNum, const QString& itemCode, const QString& departmentCode);

// The specimen of a laboratory exam: its description, with its code in
// `specimenCode` and Shell.SpecimenCode. No specimen: "None" and "0"; several:
// "" and "" with Shell.SeveralSpecimens set (the nurse picks one).
QString GetLabSpecimen(const QString& examCode, QString& specimenCode);

// Presets the remarks dialog's Routine (Option1(0)) and Stat (Option1(1))
// options from the exam's STAT rule, the server's weekday and time.
void SetStatDefault(const QString& examCode, QAbstractButton& routine, QAbstractButton& stat);

// Laboratory profiles. A profile grid holds the members of the profiles
// picked so far: columns 1 ExamID, 2 ExamName, 3 ProfileID, 4 ProfileName.
// `codeColumn` is the order grid's CODE column: 2 for the workspace's orders
// grid, where only laboratory lines (DEPT "LB") are members and a removed
// line ticked in `labList` (its LIST column names it) is unticked there; 1
// for the request grid.
// An empty profile grid: its heading row, one blank line, five columns.
void ResetProfileList(FlexGrid& profileGrid);
bool LoadProfileExams(const QString& examCode, FlexGrid& profileGrid);
bool IsOrderInProfile(FlexGrid& profileGrid, FlexGrid& orderGrid, int codeColumn);
void RemoveProfileExams(FlexGrid& profileGrid, FlexGrid& orderGrid, int codeColumn,
                        QListWidget* labList = nullptr);
bool IsExamInProfile(const QString& examCode, FlexGrid& profileGrid);
void RemoveProfileRows(const QString& profileCode, FlexGrid& profileGrid);

// The largest quantity of one exam that may be ordered; 1 unless the exam is
// flagged both as a procedure and as open-quantity.
double GetLabMaxQty(const QString& examCode);
double GetXrayMaxQty(const QString& examCode);
double GetUltraMaxQty(const QString& examCode);
