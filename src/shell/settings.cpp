#include "shell/settings.h"

#include "components/ReportEngine.h"
#include "db/Connection.h"
#include "shell/clsParameters.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"

#include <cmath>
#include <limits>
#include <optional>

HospitalSettingsValues HospitalSettings;

namespace {

// The value of a column of the current row; nullopt when the column is
// missing or Null.
std::optional<QVariant> columnValue(const db::Recordset& rs, const char* column)
{
    const QString name = QString::fromLatin1(column);
    if (!rs.hasField(name))
        return std::nullopt;
    const QVariant v = rs[name].value();
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v;
}

std::optional<double> asNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0; // a bit read as a number
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    }
}

void readFlag(const db::Recordset& rs, const char* column, bool& into)
{
    if (auto v = columnValue(rs, column)) {
        if (v->typeId() == QMetaType::Bool) {
            into = v->toBool();
        } else if (auto d = asNumber(*v)) {
            into = *d != 0;
        }
    }
}

void readText(const db::Recordset& rs, const char* column, QString& into)
{
    if (auto v = columnValue(rs, column))
        into = v->toString();
}

void readDouble(const db::Recordset& rs, const char* column, double& into)
{
    if (auto v = columnValue(rs, column))
        if (auto d = asNumber(*v))
            into = *d;
}

// A 16-bit integer rounds half to even and refuses values out of its range.
void readShort(const db::Recordset& rs, const char* column, short& into)
{
    if (auto v = columnValue(rs, column))
        if (auto d = asNumber(*v)) {
            const double r = std::nearbyint(*d);
            if (r >= std::numeric_limits<short>::min() && r <= std::numeric_limits<short>::max())
                into = short(r);
        }
}

void readDateTime(const db::Recordset& rs, const char* column, QDateTime& into)
{
    if (!columnValue(rs, column))
        return;
    const QDateTime t = rs[QString::fromLatin1(column)].toDateTime();
    if (t.isValid())
        into = t;
}

void clearFlags(HospitalSettingsValues& s)
{
    const HospitalSettingsValues cleared;
    // Everything but the kept values goes back to its starting state.
    const HospitalSettingsValues kept = s;
    s = cleared;
    s.HospitalName = kept.HospitalName;
    s.HospitalAddress = kept.HospitalAddress;
    s.HospitalPhone = kept.HospitalPhone;
    s.MTSServerName = kept.MTSServerName;
    s.ByGeneric = kept.ByGeneric;
    s.CutoffClearanceTime = kept.CutoffClearanceTime;
    s.CashStatRate = kept.CashStatRate;
    s.CCUAutoRemarks = kept.CCUAutoRemarks;
}

void readHospitalRow(const db::Recordset& rs, HospitalSettingsValues& s)
{
    readText(rs, "Company", s.HospitalName);
    readText(rs, "Address1", s.HospitalAddress);
    readFlag(rs, "Bygeneric", s.ByGeneric);
    readText(rs, "MTSServerName", s.MTSServerName);
    readFlag(rs, "IsNursePrint", s.IsNursePrint);
    readText(rs, "PhoneNum", s.HospitalPhone);
    readText(rs, "clientname", Shell.SiteCode);
    readFlag(rs, "IsLBDirectCharging", s.IsLBDirectCharging);
    readFlag(rs, "IsXRDirectCharging", s.IsXRDirectCharging);
    readFlag(rs, "IsUSDirectCharging", s.IsUSDirectCharging);
    readFlag(rs, "IsCTDirectCharging", s.IsCTDirectCharging);
    readFlag(rs, "IsHSDirectCharging", s.IsHSDirectCharging);
    readFlag(rs, "IsShowAmount", s.IsShowAmount);
    readFlag(rs, "IsPrintChargeSlip", s.IsPrintChargeSlip);
    readFlag(rs, "IsCutoffClearance", s.IsCutoffClearance);
    readDateTime(rs, "CutoffClearanceTime", s.CutoffClearanceTime);
    readFlag(rs, "IsValidateRoomTransfer", s.IsValidateRoomTransfer);
    readFlag(rs, "IsAllowRoomTransferWithPendingRequest", s.IsAllowRoomTransferWithPendingRequest);
    readFlag(rs, "IsAllowCCUPostChargesIfCashBasis", s.IsAllowCCUPostChargesIfCashBasis);
    readFlag(rs, "IsAllowSupervisorCodeForCancellationOfCharges", s.IsAllowSupervisorCodeForCancellationOfCharges);
    readFlag(rs, "IsAllowPostReturnMedicinesInCCU", s.IsAllowPostReturnMedicinesInCCU);
    readFlag(rs, "IsAllowClinicalAssessmentWithoutValidation", s.IsAllowClinicalAssessmentWithoutValidation);
    readFlag(rs, "IsAllowEntryOfReasonForCancellation", s.IsAllowEntryOfReasonForCancellation);
    readFlag(rs, "IsAllowByPassClinicalDepartmentCashBasis", s.IsAllowByPassClinicalDepartmentCashBasis);
    readShort(rs, "PSIOxygenComputationType", s.PSIOxygenComputationType);
    readFlag(rs, "isallowopenclosetank", s.IsAllowOpenCloseTank);
    readFlag(rs, "isstat", s.IsStat);
    readDouble(rs, "CashStatRate", s.CashStatRate);
    readFlag(rs, "AllowZeroOnHand", s.AllowZeroOnHand);
    readFlag(rs, "isListCost", s.IsListCost);
    readFlag(rs, "MultipleDxNurseCaseRate", s.MultipleDxNurseCaseRate);
    readFlag(rs, "UseICDNurseDischarge", s.UseICDNurseDischarge);
    readFlag(rs, "isClearFinalDiag", s.IsClearFinalDiag);
    readFlag(rs, "RequireCaseRateTag", s.RequireCaseRateTag);
    readFlag(rs, "RequireNurseMedicalFee", s.RequireNurseMedicalFee);
    readFlag(rs, "IsAutoSavingOfDischargeOrderDateTime", s.IsAutoSavingOfDischargeOrderDateTime);
    readFlag(rs, "EnableSaveButtonDischargeOrder", s.EnableSaveButtonDischargeOrder);
    readFlag(rs, "IsAllowBillingCheckListEntry", s.IsAllowBillingCheckListEntry);
    readFlag(rs, "NurseNoPreprinted", s.NurseNoPreprinted);
    readFlag(rs, "PHQtyBaseFrequency", s.PHQtyBaseFrequency);
    readFlag(rs, "isCompanyPrice", s.IsCompanyPrice);
    readFlag(rs, "HighAlert", s.HighAlert);
    readFlag(rs, "blnRequireRadioReason", s.RequireRadioReason);
}

void readStationRow(const db::Recordset& rs, HospitalSettingsValues& s)
{
    readFlag(rs, "DOrderCaseRate", s.DOrderCaseRate);
    readFlag(rs, "ShowPrecautions", s.ShowPrecautions);
    readFlag(rs, "AdmMedsAdvQty", s.AdmMedsAdvQty);
    readFlag(rs, "AppendDrugDescCharge", s.AppendDrugDescCharge);
    readFlag(rs, "NoRequestingAfterFinalNotice", s.NoRequestingAfterFinalNotice);
    readFlag(rs, "ValidateUnusedMedClearance", s.ValidateUnusedMedClearance);
    readFlag(rs, "PrintPHCSRequest", s.PrintPHCSRequest);
    readFlag(rs, "CCUClinicalDFSTAT", s.CCUClinicalDFSTAT);
    readText(rs, "CCUAutoRemarks", s.CCUAutoRemarks);
    readShort(rs, "AssessmentMaxItems", s.AssessmentMaxItems);
}

// Runs one source; its failure is noted (the first only) and loading goes on.
template <class F> void step(QString* failure, F f)
{
    try {
        f();
    } catch (const std::exception& e) {
        if (failure && failure->isEmpty())
            *failure = errorText(e);
    }
}

} // namespace

void LoadSettings(QString* failure)
{
    clearFlags(HospitalSettings);
    step(failure, [] {
        db::Recordset rs = sharedConnection().open(QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo"));
        if (!rs.eof())
            readHospitalRow(rs, HospitalSettings);
        rs.close();
    });
    setReportHospitalName(HospitalSettings.HospitalName);
    step(failure, [] {
        db::Recordset rs = sharedConnection().open(QStringLiteral("Select * from STATION..tbNursing_Settings"));
        if (!rs.eof())
            readStationRow(rs, HospitalSettings);
        rs.close();
    });
    step(failure, [] { Parameters.LoadParameters(); });
}
