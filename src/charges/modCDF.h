#pragma once
// The patient's fund ("CDF"): the stay's hospital bill, the fund, the part of
// it already utilized, its balance and the bill net of it, computed for the
// calling window's own admission and hospital number and handed to the view
// frmCdfViewing. Post Charges and the cash assessment enable their "CDF"
// button with the result.
#include <QString>

class QVariant;

// True when the patient has a fund with a balance other than 0. A null
// amount, and a utilized procedure without a row, read as 0. A failing
// statement raises db::Error (the caller leaves its button disabled).
bool ComputeCdf(const QString& idNum, const QString& hospNum);

// Upper-cased, without leading and trailing blanks (a null is "").
QString NormalizeText(const QVariant& text);
