#include "components/Patient.h"
#include "components/PersonName.h"

#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"

#include <QDate>

QString ageInYears(const QDate& born, const QDate& on)
{
    if (!born.isValid() || !on.isValid())
        return QString();
    int years = on.year() - born.year();
    if (on < born.addYears(years))
        --years;
    return QString::number(years);
}

bool Patient::LoadInfo(const QString& admissionNumber)
{
    AdmissionNumber = HospitalNumber = StationID = Station = PatientName = Doctor = RoomNumber = Room = Age = Sex =
        QString();
    if (!isConnected())
        throw db::Error(QStringLiteral("The patient header component is not connected to the server."));

    const QString id = admissionNumber.trimmed();
    // An out-patient visit's number ends in "B"; it has no room.
    const bool outPatient = id.endsWith(QLatin1Char('B'), Qt::CaseInsensitive);
    db::Recordset rs = connection().open(
        QStringLiteral("Select P.IDNum, P.HospNum, P.StationID, S.Station, M.LastName, M.FirstName, M.MiddleName, "
                       "M.Sex, M.BirthDate, P.AdmissionDate, %1 As RoomID, %2 As Accommodation, "
                       "D.Lastname As DrLast, D.Firstname As DrFirst, D.Middlename As DrMiddle "
                       "From %3 P "
                       "Inner Join PATIENT_DATA..tbMaster M On M.HospNum = P.HospNum "
                       "Left Join BUILD_FILE..tbCoStation S On S.StationID = P.StationID "
                       "Left Join BUILD_FILE..tbCoDoctor D On D.DoctorID = P.AttendingDr1 "
                       "%4Where P.IDNum = %5")
            .arg(outPatient ? QStringLiteral("''") : QStringLiteral("P.RoomID"),
                 outPatient ? QStringLiteral("''") : QStringLiteral("R.Accommodation"),
                 outPatient ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient"),
                 outPatient ? QString() : QStringLiteral("Left Join PATIENT_DATA..tbRoom R On R.RoomID = P.RoomID "),
                 sql::quote(id)));
    if (rs.eof())
        return false;

    const auto text = [&](const char* name) { return rs[QLatin1String(name)].trimmed(); };
    AdmissionNumber = text("IDNum");
    HospitalNumber = text("HospNum");
    StationID = text("StationID");
    Station = text("Station");
    PatientName = personName(text("LastName"), text("FirstName"), text("MiddleName"));
    Doctor = personName(text("DrLast"), text("DrFirst"), text("DrMiddle"));
    RoomNumber = text("RoomID");
    Room = text("Accommodation");
    Sex = text("Sex");
    Age = ageInYears(rs[QStringLiteral("BirthDate")].value().toDate(),
                     rs[QStringLiteral("AdmissionDate")].value().toDate());
    return true;
}
