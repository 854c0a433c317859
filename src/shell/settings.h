#pragma once
// The hospital's switches and texts, read from the hospital row
// (PATIENT_DATA..tbHospitalInfo), the station row (STATION..tbNursing_Settings)
// and the key/value parameters (STATION..tbNurseSetup, see clsParameters.h).
// The program only reads these tables; administrators maintain them.
//
// "Cleared" values go back to False/0 at every load, so a switch turned off
// by the administrator goes off at the next load even when its column cannot
// be read. "Kept" values keep their last loaded value in that case.
#include <QDateTime>
#include <QString>

struct HospitalSettingsValues {
    // Hospital row: kept.
    QString HospitalName;    // Company
    QString HospitalAddress; // Address1
    QString HospitalPhone;   // PhoneNum
    QString MTSServerName;
    bool ByGeneric = false;          // Bygeneric
    QDateTime CutoffClearanceTime;
    double CashStatRate = 0;         // STAT surcharge in percent
    // (the site code, clientname, is Shell.SiteCode)

    // Hospital row: cleared.
    bool IsNursePrint = false;
    bool IsLBDirectCharging = false;
    bool IsXRDirectCharging = false;
    bool IsUSDirectCharging = false;
    bool IsCTDirectCharging = false;
    bool IsHSDirectCharging = false;
    bool IsShowAmount = false;
    bool IsPrintChargeSlip = false;
    bool IsCutoffClearance = false;
    bool IsValidateRoomTransfer = false;
    bool IsAllowRoomTransferWithPendingRequest = false;
    bool IsAllowCCUPostChargesIfCashBasis = false;
    bool IsAllowSupervisorCodeForCancellationOfCharges = false;
    bool IsAllowPostReturnMedicinesInCCU = false;
    bool IsAllowClinicalAssessmentWithoutValidation = false;
    bool IsAllowEntryOfReasonForCancellation = false;
    bool IsAllowByPassClinicalDepartmentCashBasis = false;
    short PSIOxygenComputationType = 0;
    bool IsAllowOpenCloseTank = false; // isallowopenclosetank
    bool IsStat = false;               // isstat
    bool AllowZeroOnHand = false;
    bool IsListCost = false;           // isListCost
    bool MultipleDxNurseCaseRate = false;
    bool UseICDNurseDischarge = false;
    bool IsClearFinalDiag = false;     // isClearFinalDiag
    bool RequireCaseRateTag = false;
    bool RequireNurseMedicalFee = false;
    bool IsAutoSavingOfDischargeOrderDateTime = false;
    bool EnableSaveButtonDischargeOrder = false;
    bool IsAllowBillingCheckListEntry = false;
    bool NurseNoPreprinted = false;
    bool PHQtyBaseFrequency = false;
    bool IsCompanyPrice = false;       // isCompanyPrice
    bool HighAlert = false;
    bool RequireRadioReason = false;   // blnRequireRadioReason

    // Station row.
    bool DOrderCaseRate = false;
    bool ShowPrecautions = false;
    bool AdmMedsAdvQty = false;
    bool AppendDrugDescCharge = false;
    bool NoRequestingAfterFinalNotice = false;
    bool ValidateUnusedMedClearance = false;
    bool PrintPHCSRequest = false;
    bool CCUClinicalDFSTAT = false;
    QString CCUAutoRemarks;           // kept
    short AssessmentMaxItems = 0;     // 0: no limit
};

extern HospitalSettingsValues HospitalSettings;

// Loads the hospital row, the station row and the parameters, in that order,
// on the shared connection. Never raises and shows nothing: a missing table,
// column or value leaves its settings as described above, and each source is
// read even when an earlier one failed. Where the caller must know (start-up),
// `failure` receives the error text of the first source that could not be read.
void LoadSettings(QString* failure = nullptr);
