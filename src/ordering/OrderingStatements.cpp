#include "ordering/OrderingStatements.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "ordering/ExamListItem.h"

#include <cmath>

QStringList readExamCatalogue(db::Connection& conn, const QString& catalogue, const QString& department,
                              bool commonOnly)
{
    const bool laboratory = department == QLatin1String("LB");
    QStringList entries;
    db::Recordset rs = conn.open(catalogue);
    for (; !rs.eof(); rs.moveNext()) {
        // Exact and case-sensitive: the server's own comparison would let "a" pass.
        if (rs[QStringLiteral("Status")].text() != QLatin1String("A"))
            continue;
        if (commonOnly && rs[QStringLiteral("Common")].text() != QLatin1String("Y"))
            continue;
        const std::optional<QString> entry = ExamListItem(
            rs[QStringLiteral("Description")].text(), department, rs[QStringLiteral("Code")].text(),
            laboratory ? rs[QStringLiteral("sectioncode")].text() : QString());
        if (entry)
            entries << *entry;
    }
    rs.close();
    return entries;
}

QStringList readOtherDepartments(db::Connection& conn)
{
    QStringList entries;
    db::Recordset rs = conn.open(QStringLiteral("STATION..OtherExams"));
    for (; !rs.eof(); rs.moveNext()) {
        const std::optional<QString> entry =
            OthersListItem(rs[QStringLiteral("ItemName")].text(), rs[QStringLiteral("RevenueID")].text());
        if (entry)
            entries << *entry;
    }
    rs.close();
    return entries;
}

QString readExamAmount(db::Connection& conn, const QString& department, const QString& rateClass,
                       const QString& examCode)
{
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                           {department.trimmed(), rateClass, examCode.trimmed()}));
    if (rs.eof())
        return QString();
    const QString amount = examAmountText(rs[QStringLiteral("Amount")].value());
    rs.close();
    return amount;
}

QString examAmountText(const QVariant& amount)
{
    if (amount.isNull())
        return QString();
    bool ok = false;
    const double value = amount.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return QString();
    // Money carries four decimals at most.
    QString digits = QString::number(std::fabs(value), 'f', 4);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    const bool negative = value < 0 && digits != QLatin1String("0");
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

QList<LabSpecimen> readLabSpecimens(db::Connection& conn, const QString& examCode)
{
    QList<LabSpecimen> specimens;
    db::Recordset rs =
        conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {examCode.trimmed()}));
    for (; !rs.eof(); rs.moveNext())
        specimens.append({rs[QStringLiteral("Code")].text(), rs[QStringLiteral("Description")].text()});
    rs.close();
    return specimens;
}

bool UserHasStatRequests(db::Connection& conn, const QString& userId)
{
    db::Recordset rs = conn.open(
        QStringLiteral("Select count(*) Exams from STATION..tbNurse_StatRequest where UserID = ") + sql::quote(userId));
    const bool any = !rs.eof() && rs[QStringLiteral("Exams")].toDouble() > 0;
    rs.close();
    return any;
}
