#include "charges/modCDF.h"

#include "components/Components.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "db/Text.h"

#include <QSet>
#include <QVariant>
#include <cmath>

namespace {

enum class Kind { Charge, Deduction, Ignored };

bool isOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

Kind classify(const QString& revenue, const QString& item, const QString& drCr, const QString& lgrp)
{
    if (revenue == QLatin1String("CP"))
        return Kind::Deduction;
    if (isOneOf(revenue, {"X1", "RA", "X2", "PH", "PC", "X3", "CS", "CC", "NS", "X4", "OR", "OS", "RM", "X5", "X6", "X7",
                          "DI", "KS", "X8", "XR", "US", "CT", "X9", "NU", "Y1", "LB", "Y2", "PT", "Y3", "NE", "Y4",
                          "EL", "HS", "Y5", "PA", "Y6", "PN"}))
        return Kind::Charge;
    const bool socialItem = isOneOf(item, {"SS1", "SS2", "SS3", "SS4"});
    if (revenue == QLatin1String("SS"))
        return socialItem ? Kind::Deduction : Kind::Ignored;
    if (isOneOf(revenue, {"Z1", "Z2", "Z3", "Z4", "Z5", "PY", "Z6", "CD", "Z7", "PP", "Z8", "QF"}))
        return Kind::Deduction;
    if (revenue == QLatin1String("MD"))
        return Kind::Charge;
    if (socialItem)
        return Kind::Deduction;
    if (drCr == QLatin1String("P"))
        return Kind::Charge;
    if (lgrp == QLatin1String("D"))
        return Kind::Deduction;
    return Kind::Charge;
}

double amountOf(const db::Recordset& rs, const QString& field)
{
    return rs[field].value().toDouble(); // a null reads 0
}

} // namespace

QString NormalizeText(const QVariant& text)
{
    return text.isNull() ? QString() : text.toString().toUpper().trimmed();
}

bool ComputeCdf(const QString& idNum, const QString& hospNum, CdfFigures& figures)
{
    db::Connection& conn = sharedConnection();
    const bool visit = idNum.trimmed().endsWith(QLatin1Char('B'));
    // Summed exactly: a fund used up to the cent leaves a balance of 0, not 1e-16.
    db::text::ExactTotal charges, deductions, paidLines;
    long long lines = 0;
    {
        db::Recordset bill = conn.open(
            visit ? QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated '', ")
                        + sql::quote(idNum)
                  : QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney ") + sql::quote(idNum)
                        + QStringLiteral(", ''"));
        // A charge counts as the server counts it (a credit negative, whatever
        // sign the billing office stored it with) where the procedure gives
        // that; an installation whose procedure does not, gives it as stored.
        const QString chargeField =
            bill.hasField(QStringLiteral("NetAmount")) ? QStringLiteral("NetAmount") : QStringLiteral("Amount");
        for (; !bill.eof(); bill.moveNext(), ++lines) {
            const QString revenue = NormalizeText(bill[QStringLiteral("RevenueID")].value());
            // A deduction (the fund's CP, a payment, a discount...) counts its
            // Amount as stored, whatever its DrCr: a C there marks no revoke,
            // and the subtotal is taken off as a magnitude.
            switch (classify(revenue, NormalizeText(bill[QStringLiteral("ItemID")].value()),
                             NormalizeText(bill[QStringLiteral("DrCr")].value()),
                             NormalizeText(bill[QStringLiteral("LGRP")].value()))) {
            case Kind::Charge:
                charges.add(amountOf(bill, chargeField));
                break;
            case Kind::Deduction: {
                const double amount = amountOf(bill, QStringLiteral("Amount"));
                deductions.add(amount);
                if (revenue == QLatin1String("CP"))
                    paidLines.add(amount);
                break;
            }
            case Kind::Ignored:
                break;
            }
        }
    }
    const double deducted = std::fabs(deductions.value());
    db::text::ExactTotal bill;
    bill.add(charges.value());
    bill.add(-deducted);
    const double hospBill = lines > 0 ? bill.value() : 0;
    double paid = paidLines.value();

    bool hasFund = false;
    double total = 0;
    {
        db::Recordset fund = conn.open(QStringLiteral("Select * from Billing..tbParsCDFTransaction where hospnum = ")
                                       + sql::quote(hospNum));
        int rows = 0;
        for (; !fund.eof() && rows < 2; fund.moveNext(), ++rows)
            if (rows == 0)
                total = amountOf(fund, QStringLiteral("Amount"));
        hasFund = rows > 0;
        if (rows > 1) {
            db::Recordset sum = conn.open(
                QStringLiteral("Select sum(amount) as amount from Billing..tbParsCDFTransaction where hospnum = ")
                + sql::quote(hospNum));
            total = sum.eof() ? 0 : amountOf(sum, QStringLiteral("amount"));
        }
    }
    {
        db::Recordset utilized =
            conn.open(QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF ") + sql::quote(hospNum));
        const double amount = utilized.eof() ? 0 : amountOf(utilized, QStringLiteral("Amount"));
        if (amount > 0)
            paid = paid >= 0 ? paid + amount : paid - amount;
    }
    const auto exact = [](std::initializer_list<double> terms) {
        db::text::ExactTotal t;
        for (double v : terms)
            t.add(v);
        return t.value();
    };
    figures.HospBill = hospBill;
    figures.TotalCDF = total;
    figures.PaidCDF = paid;
    figures.CDFBalance = exact({total, -paid});
    // As the billing office defines it: the bill less the fund and less what it paid.
    figures.NetHospBill = exact({hospBill, -total, -paid});
    return hasFund && figures.CDFBalance != 0;
}
