#pragma once
// The patient's fund ("CDF"): the stay's hospital bill, the fund, the part of
// it already utilized, its balance and the bill net of it, computed for the
// calling window's own admission and hospital number, kept by that window and
// shown by the view frmCdfViewing. Post Charges and the cash assessment enable their "CDF"
// button with the result.
#include <QString>

class QVariant;

// The five figures of one patient's fund, kept by the window that computed
// them: two windows open for two patients each show their own.
struct CdfFigures {
    double HospBill = 0;
    double TotalCDF = 0;
    double PaidCDF = 0;
    double CDFBalance = 0;
    double NetHospBill = 0;
};

// Fills `figures`; true when the patient has a fund with a balance other
// than 0. A null amount, and a utilized procedure without a row, read as 0.
// A failing statement raises db::Error (the caller leaves its button
// disabled) and leaves `figures` as they were.
bool ComputeCdf(const QString& idNum, const QString& hospNum, CdfFigures& figures);

// Upper-cased, without leading and trailing blanks (a null is "").
QString NormalizeText(const QVariant& text);
