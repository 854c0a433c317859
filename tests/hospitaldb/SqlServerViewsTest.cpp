// The views the hospital's SQL Server gets (sqlserver/, in its own dialect)
// and the embedded server's own give the same rows: each view's SELECT of the
// SQL Server script, run through the T-SQL front end on the demo hospital,
// returns what the embedded view returns, so the two definitions cannot drift
// apart unnoticed.
#include "db/Connection.h"
#include "db/Recordset.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ViewText {
    QString database, name, select;
};

// "USE X;" and "CREATE OR ALTER VIEW dbo.Name AS <select>" batches of a script.
std::vector<ViewText> viewsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression go(QStringLiteral(R"(^\s*GO\s*$)"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression use(QStringLiteral(R"(^\s*USE\s+(\w+)\s*;)"),
                                        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression create(
        QStringLiteral(R"(CREATE\s+OR\s+ALTER\s+VIEW\s+dbo\.(\w+)\s+AS\s+(.*?);?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::vector<ViewText> views;
    QString database;
    for (const QString& batch : text.split(go)) {
        if (const auto m = use.match(batch); m.hasMatch())
            database = m.captured(1);
        if (const auto m = create.match(batch); m.hasMatch())
            views.push_back({database, m.captured(1), m.captured(2)});
    }
    return views;
}

// Each row as text, numbers by their value, in a stable order.
QStringList rowsOf(db::Recordset rs)
{
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.field(i).value();
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                v.typeId() == QMetaType::Int;
            cells << (v.isNull() ? QStringLiteral("<null>") : number ? QString::number(v.toDouble(), 'g', 15)
                                                                     : v.toString().trimmed());
        }
        rows << cells.join(u'|');
    }
    rows.sort();
    return rows;
}

TEST(SqlServerViews, GiveTheRowsOfTheEmbeddedViewsOnTheDemoHospital)
{
    QTemporaryDir folder;
    hospitaldb::ServerOptions o;
    o.dataFolder = folder.path();
    o.loadDemo = true;
    db::Connection conn(std::make_shared<hospitaldb::EmbeddedDriver>(std::make_shared<hospitaldb::Server>(o)));
    // Lines of every kind beside the demo's: charges, credits stored negative
    // and positive, a P line, a line without DrCr, a visit's line without a
    // slip of its own; issues, returns (CC, PC) and a cancellation.
    for (const char* bill : {"tbBillDailyBill", "tbBillOPDailyOut"}) {
        const bool visit = QLatin1String(bill) == QLatin1String("tbBillOPDailyOut");
        const QString stay = visit ? QStringLiteral("'9900001B'") : QStringLiteral("'9900001'");
        for (const char* line : {"'C9001A', 'IC', 'ICMO', 3, 3000, 'D'", "'C9001A', 'IC', 'ICMO', -1, -1000, 'C'",
                                 "'C9001A', 'IC', 'ICMO', 1, 1000, 'C'", "'OR1', 'CP', 'X', 1, 200, 'P'",
                                 "'C9002A', 'MD', 'D001', NULL, 500, NULL"})
            conn.execute(QStringLiteral("INSERT INTO BILLING..%1 (IDNum, Refnum, RevenueID, ItemID, Quantity, Amount, "
                                        "DrCr) VALUES (%2, %3)")
                             .arg(QLatin1String(bill), stay, QLatin1String(line)));
    }
    for (const char* line : {"'2001', 'C9003A', 3, 30, 'CS', NULL", "'2001', 'C9003A', -1, -10, 'CC', 'C'",
                             "'1001', 'C9003A', 2, 7, 'PH', NULL", "'1001', 'C9003A', 1, 3.5, 'PC', 'C'",
                             "'1001', 'C9003A', -1, -3.5, 'PH', 'D'", "'9', 'X1', 1, 1, 'XX', NULL"})
        conn.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, ItemId, RefNum, Quantity, Amount, "
                                    "RevenueID, TransType) VALUES ('9900001', %1)")
                         .arg(QLatin1String(line)));
    const QDir scripts(QCoreApplication::applicationDirPath() + QStringLiteral("/sqlserver"));
    std::vector<ViewText> views;
    for (const QString& file : scripts.entryList({QStringLiteral("*_views.sql")}, QDir::Files, QDir::Name))
        for (const ViewText& v : viewsOf(scripts.filePath(file)))
            views.push_back(v);
    QStringList names;
    for (const ViewText& v : views)
        names << v.database + QStringLiteral("..") + v.name;
    EXPECT_EQ(names, (QStringList{"BILLING..InPatientBillLines", "BILLING..OutPatientBillLines", "BILLING..BillLines",
                                  "INVENTORY..StockCardLines"}));
    for (const ViewText& v : views) {
        SCOPED_TRACE(names.at(&v - views.data()).toStdString());
        conn.execute(QStringLiteral("USE ") + v.database);
        const QStringList embedded = rowsOf(conn.open(QStringLiteral("SELECT * FROM ") + v.name));
        const QStringList script = rowsOf(conn.open(v.select));
        EXPECT_GT(embedded.size(), 0);
        EXPECT_EQ(script, embedded);
    }
}

} // namespace
