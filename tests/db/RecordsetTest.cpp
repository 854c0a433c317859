// The client-side cursor: navigation, lookup by name, and grids fed from it.
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "support/ErrorOf.h"
#include <gtest/gtest.h>

using db::ColumnType;

namespace {

const QString kItemNotFound = QStringLiteral(
    "Item cannot be found in the collection corresponding to the requested name or ordinal.");
const QString kNoCurrentRecord = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");

// Columns as `Select Isnull(E.FormType,'') As FormType, U.*` gives them: a
// name repeated by the star, in another letter case.
db::ResultSet requests(int rows)
{
    db::ResultSet r;
    r.hasRows = true;
    r.columns = {{QStringLiteral("FormType"), ColumnType::Text},
                 {QStringLiteral("Requestnum"), ColumnType::Text},
                 {QStringLiteral("FORMTYPE"), ColumnType::Text},
                 {QString(), ColumnType::Integer}};
    for (int i = 1; i <= rows; ++i)
        r.rows.push_back({QStringLiteral("F%1").arg(i), QStringLiteral("R%1").arg(i), QStringLiteral("dup"), qlonglong(1)});
    return r;
}

} // namespace

TEST(Recordset, WalksForwardAndBack)
{
    db::Recordset rs(requests(3));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.bof());
    QStringList seen;
    for (; !rs.eof(); rs.moveNext())
        seen << rs[QStringLiteral("requestnum")].text();
    EXPECT_EQ(seen, QStringList({"R1", "R2", "R3"}));
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), kNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs[QStringLiteral("Requestnum")].text(); }), kNoCurrentRecord);
    // The name of a field stays readable with no current record.
    EXPECT_EQ(rs.field(1).name(), "Requestnum");

    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 2);
    rs.movePrevious();
    EXPECT_EQ(rs[QStringLiteral("Requestnum")].text(), "R2");
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs[QStringLiteral("Requestnum")].text(), "R3");
    EXPECT_THROW(rs.setAbsolutePosition(3), db::Error);
}

TEST(Recordset, CopiesShareThePosition)
{
    db::Recordset a(requests(2));
    db::Recordset b = a;
    b.moveNext();
    EXPECT_EQ(a[QStringLiteral("Requestnum")].text(), "R2");
}

TEST(Recordset, EmptyAndClosedResultsAreAtTheEndAtOnce)
{
    db::Recordset empty(requests(0));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(empty.fieldCount(), 4);

    db::ResultSet statement; // an UPDATE: no result set at all
    statement.recordsAffected = 2;
    db::Recordset closed(statement);
    EXPECT_FALSE(closed.isOpen());
    EXPECT_TRUE(closed.eof());
    EXPECT_EQ(closed.recordCount(), 0);
    EXPECT_EQ(closed.recordsAffected(), 2);

    db::Recordset rs(requests(1));
    rs.close();
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.hasField(QStringLiteral("Requestnum")));
}

TEST(Recordset, NamesMatchWithoutCaseAndTheFirstDuplicateWins)
{
    db::Recordset rs(requests(1));
    for (const QString name : {"FormType", "formtype", "FORMTYPE", "fOrMtYpE"}) {
        EXPECT_EQ(rs.fieldIndex(name), 0) << name.toStdString();
        EXPECT_EQ(rs[name].text(), "F1");
    }
    EXPECT_EQ(rs[QStringLiteral("FORMTYPE")].name(), "FormType");
    EXPECT_EQ(rs.fieldIndex(QString()), 3); // SQL Server's unnamed column
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("FormType ")), -1);

    EXPECT_EQ(errorOf([&] { rs[QStringLiteral("NoSuchField")]; }), kItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.field(4); }), kItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.field(-1); }), kItemNotFound);
}

TEST(Recordset, FieldOutlivesItsRecordset)
{
    db::Field f = db::Recordset(requests(1))[QStringLiteral("Requestnum")];
    EXPECT_EQ(f.text(), "R1");
}

TEST(Recordset, ReadOnlyRecordsetRefusesAssignment)
{
    db::Recordset rs(requests(1));
    EXPECT_EQ(errorOf([&] { rs.setValue(QStringLiteral("Requestnum"), QStringLiteral("X")); }),
              QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."));
    EXPECT_EQ(rs[QStringLiteral("Requestnum")].text(), "R1");
}

TEST(RecordsetModel, ShowsFieldNamesAsHeadingsAndTheProgramsText)
{
    db::ResultSet r;
    r.hasRows = true;
    r.columns = {{QStringLiteral("ReportType"), ColumnType::Text},
                 {QString(), ColumnType::Text},
                 {QStringLiteral("Report Name"), ColumnType::Text},
                 {QStringLiteral("Active"), ColumnType::Bit},
                 {QStringLiteral("Transdate"), ColumnType::DateTime}};
    r.rows = {{QStringLiteral("C"), QString(""), QStringLiteral("Census"), true, QDateTime(QDate(2025, 3, 8), QTime(7, 0, 0, 500))},
              {QVariant(), QString(""), QStringLiteral("diet list"), false, QVariant()}};
    db::RecordsetModel model;
    model.setRecordset(db::Recordset(r));
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 5);
    QStringList headings;
    for (int c = 0; c < 5; ++c)
        headings << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, QStringList({"ReportType", "", "Report Name", "Active", "Transdate"}));
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "True");
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), "2025-03-08 07:00:00");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "");
    EXPECT_EQ(model.data(model.index(1, 4)).toString(), "");
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}
