#include "results/ResultsStatements.h"

#include "db/Connection.h"
#include "db/Sql.h"

db::Recordset openLabResultDayRange(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {idNum}));
}

db::Recordset openLabResultNormalValues(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {idNum}));
}

db::Recordset openRadiologyInterpretation(db::Connection& connection, RadiologyPage page, const QString& requestNum)
{
    QString text;
    switch (page) {
    case RadiologyPage::Xray:
        text = QStringLiteral("Select Interpretation From Radiology..tbXRResult Where Requestnum =");
        break;
    case RadiologyPage::CT:
        text = QStringLiteral("Select Interpretation From Radiology..tbCTResult Where Requestnum =");
        break;
    case RadiologyPage::Ultrasound:
        text = QStringLiteral("Select Isnull(E.FormType,'') As FormType,U.* From Radiology..tbUlResult U "
                              " Inner Join Build_File..tbcoUltraExam E On U.ItemCode = E.UltraExamID "
                              " Where U.Requestnum =");
        break;
    }
    return connection.open(text + sql::quote(requestNum));
}

db::Recordset openRadiologyResultRow(db::Connection& connection, RadiologyResultKind kind, const QString& requestNum)
{
    return connection.open(
        sql::call(QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults"), {requestNum, int(kind)}));
}

void deleteRadiologyPrintRows(db::Connection& connection, const QString& userId, const QString& admNum)
{
    connection.execute(QStringLiteral("DELETE RADIOLOGY..tbRadioResult WHERE UserID = %1 and AdmNum = %2;")
                           .arg(sql::quote(userId), sql::quote(admNum)));
}

void stageRadiologyPrintRow(db::Connection& connection, const QStringList& values)
{
    QString text = QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint ");
    for (int i = 0; i < 24; ++i) {
        // Value 21 has always gone as an empty text after a blank.
        if (i == 20) {
            text += QStringLiteral(", ''");
            continue;
        }
        if (i > 0)
            text += i == 21 ? QStringLiteral(", ") : QStringLiteral(",");
        text += sql::quote(values.value(i));
    }
    connection.execute(text);
}

db::Recordset openLabAutoPrint(db::Connection& connection, const QString& stationCode)
{
    return connection.open(sql::call(QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint"), {stationCode}));
}

db::Recordset openRadiologyAutoPrint(db::Connection& connection, const QString& stationCode, RadiologyResultKind kind)
{
    return connection.open(
        sql::call(QStringLiteral("STATION..sp_Nurse_Get_RadiologyAutoPrint"), {stationCode, int(kind)}));
}

void markResultPrinted(db::Connection& connection, const QString& requestNum, const QString& department)
{
    connection.execute(sql::call(QStringLiteral("STATION..sp_Comm_UpdateMasterFile"), {requestNum, department}));
}

namespace {

void callWithTexts(db::Connection& connection, const QString& procedure, const QStringList& values)
{
    std::vector<sql::Arg> args;
    for (const QString& value : values)
        args.emplace_back(value);
    connection.execute(sql::call(procedure, args));
}

} // namespace

db::Recordset openHeartResults(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..Nurse_GetHrt"), {idNum}));
}

db::Recordset openHeartPackageMembers(db::Connection& connection, const QString& idNum, const QString& requestNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..sp_Nurse_HS_Result_PackageExams"), {idNum, requestNum}));
}

db::Recordset openHeartReportResult(db::Connection& connection, const QString& code, const QString& requestNum)
{
    return connection.open(sql::call(QStringLiteral("sp_hrtsearchresult"), {code, requestNum}));
}

void stageEcgReport(db::Connection& connection, const QStringList& values)
{
    callWithTexts(connection, QStringLiteral("Nurse_addecg_rep"), values);
}

void stagePulmonaryReport(db::Connection& connection, const QStringList& values)
{
    callWithTexts(connection, QStringLiteral("Nurse_addpulmo_rep"), values);
}

db::Recordset openRehabilitationResults(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..Nurse_GetPT"), {idNum}));
}

db::Recordset openNuclearResults(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..Nurse_GetNuclear"), {idNum}));
}

db::Recordset openPulmonaryResults(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..Nurse_GetPulmo"), {idNum}));
}

db::Recordset openNeurologyResults(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..Nurse_GetNeuro"), {idNum}));
}

bool openRadiologyInquiry(db::Connection& connection, const QString& section, const QString& hospNum,
                          db::Recordset& rows)
{
    QString procedure;
    if (section == QLatin1String("XR"))
        procedure = QStringLiteral("Nurse_GetXray");
    else if (section == QLatin1String("US"))
        procedure = QStringLiteral("Nurse_GetUltra");
    else if (section == QLatin1String("CT"))
        procedure = QStringLiteral("Nurse_GetCT");
    else
        return false;
    rows = connection.open(sql::call(procedure, {hospNum}));
    return true;
}

db::Recordset openPostedLabExams(db::Connection& connection, const QString& idNum, const QString& stationCode)
{
    return connection.open(
        sql::call(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"), {idNum, stationCode, "", "0"}));
}

db::Recordset openPostedLabExamsOfSlip(db::Connection& connection, const QString& idNum, const QString& stationCode,
                                       const QString& chargeSlip)
{
    return connection.open(
        sql::call(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"), {idNum, stationCode, chargeSlip, "1"}));
}

void cleanUpRequestForm(db::Connection& connection, const QString& userId)
{
    connection.execute(sql::call(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {userId}));
}

void stageRequestFormLine(db::Connection& connection, const QStringList& values)
{
    // The form's lines have always gone with a blank after five of the commas.
    QString text = QStringLiteral("LABORATORY..Lab_SaveRequestForm 'NS',");
    for (int i = 0; i < 11; ++i) {
        text += sql::quote(values.value(i));
        if (i < 10)
            text += i < 5 ? QStringLiteral(", ") : QStringLiteral(",");
    }
    connection.execute(text);
}
