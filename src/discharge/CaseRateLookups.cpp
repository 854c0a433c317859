#include "discharge/CaseRateLookups.h"

#include "components/Components.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/frmCustomMessage.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <cmath>

namespace {

// The first row's first field as text ("" when there is no row).
QString firstText(const QString& statement)
{
    db::Recordset rs = sharedConnection().open(statement);
    const QString text = rs.eof() ? QString() : rs.field(0).text();
    rs.close();
    return text;
}

bool hasRow(const QString& statement)
{
    db::Recordset rs = sharedConnection().open(statement);
    const bool found = !rs.eof();
    rs.close();
    return found;
}

QString q(const QString& value) { return sql::quote(value); }

struct PackageSplit {
    bool found = false;
    double amount = 0, pf = 0, percentage = 100, caseRatePercentage = 100;
};

PackageSplit packageSplit(const QString& packageId, const char* percentageColumn)
{
    PackageSplit s;
    db::Recordset rs = sharedConnection().open(
        QStringLiteral("select isnull(Amount,0) as Amount, isnull(PF,0) as PF, isnull(%1,100) as %1, "
                       "isnull(caseratepercentage,100) as CaseRatePercentage from Medicare..tbmedpackage "
                       "where packageid = ")
            .arg(QString::fromLatin1(percentageColumn)) +
        q(packageId));
    if (!rs.eof()) {
        s.found = true;
        s.amount = rs[QStringLiteral("Amount")].toDouble();
        s.pf = rs[QStringLiteral("PF")].toDouble();
        s.percentage = rs[QString::fromLatin1(percentageColumn)].toDouble();
        s.caseRatePercentage = rs[QStringLiteral("CaseRatePercentage")].toDouble();
    }
    rs.close();
    return s;
}

QString plain(double value) { return QString::number(value, 'g', 15); }

} // namespace

QString GetPackageByICD(const QString& icdCode)
{
    return firstText(QStringLiteral("select PackageId from Medicare..tbMed_MedicalCaseRates where ICDCode = ") +
                     q(icdCode));
}

QString GetPackageByRVS(const QString& rvsCode)
{
    return firstText(QStringLiteral("select PackageID from Medicare..tbMed_Procedures where rvscode = ") + q(rvsCode));
}

bool AllowsSecondCaseRate(const QString& packageId)
{
    return hasRow(QStringLiteral("SELECT 1 FROM Medicare..tbMedPackage MP WHERE PACKAGEID = ") + q(packageId) +
                  QStringLiteral(" AND MP.isAllowSecondCR = 1"));
}

QString GetRVSPackageName(const QString& rvsCode)
{
    return firstText(QStringLiteral("select Package from Medicare..tbmedpackage where packageid = ") +
                     q(GetPackageByRVS(rvsCode)));
}

QString GetPatientRVSDescription(const QString& rvsCode, const QString& idNum)
{
    return firstText(QStringLiteral("select RVSDescription from sTATION..tbPxICDRVS where IDNUM = ") + q(idNum) +
                     QStringLiteral(" AND RVS = ") + q(rvsCode));
}

QString GetRVSDescription(const QString& rvsCode)
{
    return firstText(QStringLiteral("select Description from medicare..tbmed_procedures where rvscode = ") +
                     q(rvsCode));
}

QString GetRVSUnit(const QString& rvsCode)
{
    return firstText(QStringLiteral("select Unit from medicare..tbmedrvs where node_key = ") + q(rvsCode));
}

bool HasMedicareActual(const QString& idNum)
{
    return hasRow(QStringLiteral("SELECT 1 FROM MEDICARE..TBMEDACTUAL WHERE IDNUM = ") + q(idNum));
}

bool IsValidICDCode(const QString& icdCode)
{
    return hasRow(QStringLiteral("select 1 from build_file..tbicddiagmain where code = ") + q(icdCode));
}

QString GetPackageName(const QString& packageId)
{
    return firstText(QStringLiteral("select Package from Medicare..tbmedpackage where packageID = ") + q(packageId));
}

QString GetPatientICDDescription(const QString& icdCode, const QString& idNum)
{
    return firstText(QStringLiteral("select ICDDescription from sTATION..tbPxICDRVS where IDNUM = ") + q(idNum) +
                     QStringLiteral(" AND ICD = ") + q(icdCode));
}

QString GetCaseRateDescription(const QString& icdCode)
{
    return firstText(QStringLiteral("select Description from Medicare..tbMed_MedicalCaseRates where ICDCode = ") +
                     q(icdCode));
}

QString GetICDDescription(const QString& icdCode)
{
    return firstText(QStringLiteral("select Description from build_file..tbicddiagmain where code = ") + q(icdCode));
}

namespace {

// A second case rate of a package paid at 50 % splits its amount by the given
// percentage; any other case rate pays the first-case-rate share.
QString share(const QString& packageId, int caseRate, const char* percentageColumn, bool hospital)
{
    const PackageSplit s = packageSplit(packageId, percentageColumn);
    if (!s.found)
        return QString();
    if (caseRate == 2 && s.caseRatePercentage == 50)
        return plain(s.amount * (s.percentage / 100));
    return plain(hospital ? s.amount - s.pf : s.pf);
}

} // namespace

QString GetHospitalShare(const QString& packageId, int caseRate)
{
    return share(packageId, caseRate, "HCIPercentage", true);
}

QString GetProfessionalFee(const QString& packageId, int caseRate)
{
    return share(packageId, caseRate, "PFPercentage", false);
}

bool LoadSubDescriptions(FlexGrid& grid, const QString& text, const QString& icdCode, int mode)
{
    grid.Clear();
    grid.setCols(1);
    grid.setRows(2);
    grid.setColWidth(0, toTwips(grid.viewport()->width()));
    grid.setTextMatrix(0, 0, QStringLiteral("Description"));

    db::Recordset rs = sharedConnection().open(
        QStringLiteral("SELECT SubDesc as Description FROM STATION..TBPHICSUBDESC WHERE CODE = ") +
        q(icdCode.trimmed()) + QStringLiteral(" ORDER BY [Order]"));
    if (!rs.eof()) {
        grid.setRows(1);
        for (; !rs.eof(); rs.moveNext())
            grid.AddItem(rs[QStringLiteral("Description")].text());
        rs.close();
        return true;
    }
    rs.close();

    const QStringList parts = text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
    const bool choice = parts.size() >= 2;
    if (!choice && mode == 34)
        return false;
    for (const QString& part : parts)
        grid.AddItem(part.trimmed());
    if (!parts.isEmpty())
        grid.RemoveItem(1);
    return choice;
}

void ShowCustomMessage(const QString& message)
{
    frmCustomMessage window;
    window.txtMessage->setPlainText(message);
    showModal(window);
}

void DigitKeyFilter(int& keyAscii)
{
    if (keyAscii == 0 || keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9'))
        return;
    keyAscii = 0;
}

QString formatAmount(double value)
{
    const double whole = std::round(value); // halves away from zero
    if (whole == 0)
        return QString();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(whole, 'f', 0);
}

double amountOf(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+))"));
    const QRegularExpressionMatch m = leading.match(QString(text).remove(QLatin1Char(',')));
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}
