#pragma once
// Fees typed as something other than a plain number: a clerk's thousands
// separator, a decimal comma, full-width digits, a format placeholder, a
// fraction and an exponent. Read by their leading digits they fall below a
// doctor's fee minimum (or read as nothing), so a window that measured them
// first would answer with its minimum instead of saying they are no number.
#include <QString>
#include <QStringList>

inline QStringList feesThatAreNoPlainNumber()
{
    return {QStringLiteral("1,500"), QStringLiteral("1.500,00"), QString::fromUtf16(u"\uFF11\uFF10\uFF10\uFF10"),
            QStringLiteral("%s"),    QStringLiteral("1000/2"),   QStringLiteral("1e3")};
}

inline QString feeIsNoNumber(const QString& description)
{
    return QStringLiteral("The unit price of %1 is not a number. Please enter a number such as 1500 or 1500.50.")
        .arg(description);
}
