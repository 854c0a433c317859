#include "ordering/OrderingStatements.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "ordering/ExamListItem.h"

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
