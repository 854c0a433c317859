#include "components/clsResults.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Field.h"
#include "db/Sql.h"

namespace {

// The result table and exam catalogue of a radiology department.
struct RadiologyList {
    const char* kind;
    const char* results;
    const char* catalogue;
    const char* key;
    const char* name;
};
const RadiologyList kRadiology[] = {
    {"1", "RADIOLOGY..tbXRResult", "BUILD_FILE..tbCoXrayExam", "XrayexamID", "XrayExam"},
    {"2", "RADIOLOGY..tbUlResult", "BUILD_FILE..tbCoUltraExam", "UltraexamID", "UltraExam"},
    {"3", "RADIOLOGY..tbCTResult", "BUILD_FILE..tbCoCTExam", "CtExamID", "CTExam"},
};

QString radiologyQuery(const RadiologyList& list, const QString& idNum)
{
    // The X-ray list has never carried the middle name.
    const bool middleName = qstrcmp(list.kind, "1") != 0;
    return QStringLiteral("Select R.Requestnum As [TRANS. NO], Isnull(E.%1,'') As [EXAM. NAME], "
                          "R.TransDate As [TRANS. DATE], R.ResultDate As [RESULT DATE], "
                          "Isnull(D.Lastname,'') As [DR. LASTNAME], Isnull(D.Firstname,'') As [DR. FIRSTNAME], %2"
                          "R.Interpretation As Interpretation "
                          "From %3 R "
                          "Left Outer Join %4 E On R.ItemCode = E.%5 "
                          "Left Outer Join RADIOLOGY..tbRadiologist D On R.RadCode = D.RadCode "
                          "Where R.IDNum = %6 and R.Verified = 1 Order By R.ResultDate, R.Requestnum")
        .arg(QLatin1String(list.name),
             middleName ? QStringLiteral("Isnull(D.Middlename,'') As [Dr. MiddleName], ") : QString(),
             QLatin1String(list.results), QLatin1String(list.catalogue), QLatin1String(list.key), sql::quote(idNum));
}

QString laboratoryQuery(const QString& idNum)
{
    return QStringLiteral("Select R.RequestNum As RequestNum, R.ResultDate As Resultdate, R.LabexamID As LabExamID, "
                          "Isnull(R.Exam, E.LabExam) As LabExam, S.Section As SectionName, R.RefNum As Reference "
                          "From LABORATORY..tbLabResult R "
                          "Left Outer Join BUILD_FILE..tbCoLabExam E On R.LabexamID = E.LabexamID "
                          "Left Outer Join BUILD_FILE..tbCoLabSection S On R.SectionCode = S.SectionCode "
                          "Where R.IDNum = %1 and R.Verified = 1 Order By R.ResultDate, R.RequestNum")
        .arg(sql::quote(idNum));
}

// The rows as the nurse-activity lists hand them out: every date as text.
db::Recordset listed(const db::Recordset& rows)
{
    db::ResultSet list = rows.result();
    for (size_t c = 0; c < list.columns.size(); ++c) {
        if (list.columns[c].type != db::ColumnType::DateTime)
            continue;
        const db::Column column = list.columns[c];
        list.columns[c].type = db::ColumnType::Text;
        for (db::Row& row : list.rows)
            row[c] = row[c].isNull() ? QVariant() : QVariant(listDateTime(db::Field(&column, &row[c])));
    }
    return db::Recordset(std::move(list));
}

} // namespace

db::Recordset clsResults::GetResults(const QString& connectionString, const QString& idNum, const QString& kind)
{
    const QString k = kind.trimmed();
    QString query;
    for (const RadiologyList& list : kRadiology)
        if (k == QLatin1String(list.kind))
            query = radiologyQuery(list, idNum);
    if (k == QLatin1String("4"))
        query = laboratoryQuery(idNum);
    if (query.isEmpty())
        throw db::Error(QStringLiteral("Unknown kind of result list: ") + kind);

    db::Connection connection;
    if (!resolveComponentConnection(connectionString, connection))
        throw db::Error(QStringLiteral("The result list could not reach the server."));
    db::Recordset rows = connection.open(query);
    db::Recordset list = listed(rows);
    rows.close();
    return list;
}
