/*
 * Looks up patients, admissions, out-patient visits and rooms on the one connection given to
 * InitConnection, and fills the clsPatientSearch members from what it finds. The helpers in the
 * anonymous namespace read what stays and visits share: the master row, the account's company,
 * doctors' names and the age. readAdmission reads every stay; when the key ends in "B" in either
 * case, it reads the stay as a visit through clsOutPatient::read. Admission, PatientMaster and the
 * out-patient record keep a pointer back to the search, set in the constructor, and re-read
 * through it. Each loader fills a fresh object and copies it in only on success, so a failed
 * look-up leaves the current one as it was.
 */
#include "components/clsPatientSearch.h"
#include "components/CodeSearchDialog.h"
#include "controls/Modal.h"
#include "db/Sql.h"
#include "db/Text.h"
#include <QStringList>
#include <vector>

bool isOutPatientNumber(const QString& idNum)
{
    // This test is case-sensitive, unlike isVisitKey below: "v1b" is not an out-patient number
    // here, although this component's own look-ups treat it as a visit.
    return idNum.trimmed().endsWith(QLatin1Char('B'));
}

namespace {

// The component's own look-ups: the server matches numbers without regard to
// case, so a visit typed as "v1b" is found where "V1B" is.
bool isVisitKey(const QString& idNum)
{
    return idNum.trimmed().endsWith(QLatin1Char('B'), Qt::CaseInsensitive);
}

std::optional<bool> flag(const db::Recordset& rs, const QString& name)
{
    // A null column gives nullopt rather than false, so an unset flag stays distinct from a
    // refusal. When readAdmission finds no tbPatient2 row, its left join leaves every flag null.
    const db::Field f = rs[name];
    if (f.isNull())
        return std::nullopt;
    return f.toBool();
}

// Whole years from birth to `at`.
QString ageAt(const QDateTime& birth, const QDateTime& at)
{
    // If either date is invalid the age is "" rather than 0.
    if (!birth.isValid() || !at.isValid())
        return QString();
    const QDate b = birth.date(), d = at.date();
    int years = d.year() - b.year();
    // A year is taken off when the birthday has not yet come. For example, born on day 10 of month
    // 5 and measured on day 9 of month 5 twenty years on gives 19; on day 10 it gives 20.
    if (d.month() < b.month() || (d.month() == b.month() && d.day() < b.day()))
        --years;
    // qMax stops a birth date later than `at` from giving a negative age.
    return QString::number(qMax(0, years));
}

QString completeName(const QString& last, const QString& first, const QString& middle)
{
    // For example "A", "B", "" gives "A, B", because the trailing space is trimmed. Three empty
    // parts give ",".
    return (last.trimmed() + QStringLiteral(", ") + first.trimmed() + QLatin1Char(' ') + middle.trimmed())
        .trimmed();
}

// The account is the patient's own when it is empty or the hospital number.
clsAccount accountOf(db::Connection& conn, const QString& accountNum, const QString& hospNum)
{
    clsAccount account;
    const QString acct = accountNum.trimmed();
    // The comparison ignores case. The patient's own account is returned with an empty
    // AccountNumber and an empty Company.
    if (acct.isEmpty() || acct.compare(hospNum.trimmed(), Qt::CaseInsensitive) == 0)
        return account;
    account.AccountNumber = acct;
    db::Recordset rs =
        conn.open(QStringLiteral("SELECT COMPANY FROM BUILD_FILE..TBCOCOMPANY WHERE ACCOUNTNUM = ") + sql::quote(acct));
    // An account number with no company row keeps its AccountNumber and has an empty Company.
    if (!rs.eof())
        account.Company = rs[QStringLiteral("COMPANY")].trimmed();
    rs.close();
    return account;
}

clsDoctor doctorOf(db::Connection& conn, const QString& code)
{
    clsDoctor doctor;
    doctor.Code = code.trimmed();
    // A blank code skips the query and gives an empty doctor. An unknown code keeps its code and
    // has an empty name.
    if (doctor.Code.isEmpty())
        return doctor;
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT Lastname, Firstname, Middlename FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ") +
        sql::quote(doctor.Code));
    if (!rs.eof())
        doctor.CompleteName = completeName(rs[QStringLiteral("Lastname")].text(), rs[QStringLiteral("Firstname")].text(),
                                           rs[QStringLiteral("Middlename")].text());
    rs.close();
    return doctor;
}

// The patient master row; false when there is none.
bool readMaster(db::Connection& conn, const QString& hospNum, clsPatientInfo& into)
{
    const QString key = hospNum.trimmed();
    if (key.isEmpty())
        return false;
    // Every column: the particulars are read where the master holds them (a
    // hospital's own master may lack some), each one empty when missing.
    db::Recordset rs = conn.open(QStringLiteral("SELECT * FROM PATIENT_DATA..tbMaster WHERE HospNum = ") +
                                 sql::quote(key));
    if (rs.eof())
        return false;
    // A column missing from the master is read as "" instead of being looked up, so a master
    // without some particulars still loads.
    const auto optional = [&rs](const char* column) {
        const QString name = QString::fromLatin1(column);
        return rs.hasField(name) ? rs[name].trimmed() : QString();
    };
    clsPatientInfo p;
    p.HospitalNumber = rs[QStringLiteral("HospNum")].trimmed();
    p.Lastname = rs[QStringLiteral("LastName")].text();
    p.FirstName = rs[QStringLiteral("FirstName")].text();
    p.MiddleName = rs[QStringLiteral("MiddleName")].text();
    p.Sex = rs[QStringLiteral("Sex")].trimmed();
    p.BirthDate = rs[QStringLiteral("BirthDate")].toDateTime();
    // Code and Description both receive the stored value as it is; no description table is
    // consulted.
    p.CivilStatus.Code = p.CivilStatus.Description = rs[QStringLiteral("CivilStatus")].trimmed();
    p.BloodType = rs[QStringLiteral("BloodType")].trimmed();
    QStringList parts;
    // Address and City are read as required columns. Empty parts are skipped so no comma is left
    // over: "X" with an empty city gives "X".
    for (const char* col : {"Address", "City"}) {
        const QString part = rs[QString::fromLatin1(col)].trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    p.Address.CompleteAddress = parts.join(QStringLiteral(", "));
    p.BirthPlace = optional("BirthPlace");
    p.Nationality.Code = p.Nationality.Description = optional("Nationality");
    p.Religion.Code = p.Religion.Description = optional("Religion");
    p.Spouse.SpouseName = optional("Spouse");
    p.Father.FatherName = optional("Father");
    p.Mother.MotherName = optional("Mother");
    rs.close();
    // source keeps the connection so that Refresh can read the row again later.
    p.source = conn;
    // into is assigned only after a row is found; each path that returns false leaves it
    // untouched.
    into = p;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

void clsPatientInfo::Refresh()
{
    // The master is re-read by HospitalNumber. Without an open source, or when the row is gone,
    // the object is left as it was.
    if (!source.isOpen())
        return;
    clsPatientInfo fresh;
    if (!readMaster(source, HospitalNumber, fresh))
        return;
    // readMaster never sets Age, because callers work it out from the stay's admission date, so
    // the current value is carried over.
    fresh.Age = Age; // the age belongs to the stay
    *this = fresh;
}

// ---------------------------------------------------------------------------

clsPatientSearch::clsPatientSearch()
{
    // These members keep a pointer back to the search. A copy assigned into them must have owner_
    // set again, and the loaders below do this before assigning.
    Admission.owner_ = this;
    PatientMaster.owner_ = this;
    PatientClass.clsOutPatient.owner_ = this;
}

bool clsPatientSearch::InitConnection(const db::Connection& connection, const QString& mtsServerName)
{
    // No query is run here; the result only reports whether the connection given is already open.
    connection_ = connection;
    mtsServerName_ = mtsServerName;
    return connection_.isOpen();
}

bool clsPatientSearch::ValidatePatient(const QString& hospNum)
{
    return PatientMaster.LoadPatient(hospNum);
}

bool clsPatientSearch::ValidateAdmission(const QString& idNum)
{
    clsAdmission found;
    if (!readAdmission(idNum, found))
        return false;
    // The object filled by readAdmission has no owner. Setting one lets Refresh and
    // DischargePatient work on Admission.
    found.owner_ = this;
    Admission = found;
    // A visit is also the current out-patient record: the checks that read
    // the visit (an out-patient's closed account) must see this one.
    if (isVisitKey(idNum))
        PatientClass.clsOutPatient.OpenOutPatient(idNum, QString());
    return true;
}

bool clsPatientSearch::readAdmission(const QString& idNum, clsAdmission& a)
{
    const QString key = idNum.trimmed();
    // Nothing is read without a key or an open connection, and the caller's object is left alone.
    if (key.isEmpty() || !connection_.isOpen())
        return false;
    db::Connection& conn = connection_;
    QString accountNum;

    if (isVisitKey(key)) {
        clsOutPatient visit;
        visit.owner_ = this;
        if (!visit.read(key, QString()))
            return false;
        // Only the shared clsStay part is copied from the visit; fields that belong to an
        // admission are filled below.
        static_cast<clsStay&>(a) = visit;
        a.Age = visit.Patient.Age;
        a.History.ChiefComplaint = visit.OPDHistory.ChiefComplaint;
        a.History.AdmittingDiagnosis = visit.OPDHistory.Diagnosis1.Description;
        // The visit's first and third doctors become the stay's attending doctors 1 and 2.
        a.AttendingDoctor1 = visit.Doctor1;
        a.AttendingDoctor2 = visit.Doctor3;
        // A visit has no room: its price class is the visit's own rate letter.
        db::Recordset rs = conn.open(
            QStringLiteral("SELECT RateType, StationID, OkeyCU FROM PATIENT_DATA..tbOutPatient WHERE IDnum = ") +
            sql::quote(key));
        if (!rs.eof()) {
            a.Room.RoomClassID = rs[QStringLiteral("RateType")].trimmed();
            a.Room.Station.Code = rs[QStringLiteral("StationID")].trimmed();
            a.OkeyCU = flag(rs, QStringLiteral("OkeyCU"));
        }
        rs.close();
        // "A" is used when the visit has no rate letter or no tbOutPatient row was found.
        if (a.Room.RoomClassID.isEmpty())
            a.Room.RoomClassID = QStringLiteral("A");
        return true;
    }

    db::Recordset rs = conn.open(
        QStringLiteral(
            "SELECT A.IDNum, A.HospNum, A.AccountNum, A.AdmissionDate, A.DischargeDate, A.BillingDate, A.RoomID, "
            "A.RoomRate AS StayRate, A.StationID AS StayStation, A.HowAdmitted, A.AttendingDr1, A.AttendingDr2, "
            "A.AdmittingDr, A.ReferringDr, R.RoomClassID, R.RoomRate AS RoomMasterRate, R.Accommodation, "
            "R.StationID AS RoomStation, B.OkeyLab, B.OkeyXray, B.OkeyUltra, B.OkeyCT, B.OkeyHS, B.OkeyNU, "
            "B.OkeyPT, B.OkeyRTS, B.OkeyAU, B.OkeyPH, B.OkeyCS, B.OkeyCU "
            "FROM PATIENT_DATA..tbPatient A "
            "LEFT OUTER JOIN PATIENT_DATA..tbRoom R ON A.RoomID = R.RoomID "
            "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 B ON A.IDNum = B.IDNum "
            "WHERE A.IDNum = ") +
        sql::quote(key));
    if (rs.eof())
        return false;
    a.IDNumber = rs[QStringLiteral("IDNum")].trimmed();
    a.HospitalNumber = rs[QStringLiteral("HospNum")].trimmed();
    accountNum = rs[QStringLiteral("AccountNum")].text();
    a.AdmissionDate = rs[QStringLiteral("AdmissionDate")].toDateTime();
    a.DischargeDate = rs[QStringLiteral("DischargeDate")].toDateTime();
    a.BillingDate = rs[QStringLiteral("BillingDate")].toDateTime();
    a.Room.RoomID = rs[QStringLiteral("RoomID")].trimmed();
    a.Room.RoomClassID = rs[QStringLiteral("RoomClassID")].trimmed();
    // The rate of the stay is what is charged; the room's list rate only fills in.
    const db::Field stayRate = rs[QStringLiteral("StayRate")];
    // For example, a null StayRate with a room list rate of 1500 gives 1500, while a StayRate of
    // 1200 gives 1200 whatever the room's rate is.
    a.Room.RoomRate = stayRate.isNull() ? rs[QStringLiteral("RoomMasterRate")].toDouble() : stayRate.toDouble();
    a.RoomRate = a.Room.RoomRate;
    a.Room.Accomodation.Description = rs[QStringLiteral("Accommodation")].trimmed();
    // The room's station is used first; the stay's own station applies only when the room has none
    // or no room row was joined.
    a.Room.Station.Code = rs[QStringLiteral("RoomStation")].trimmed();
    if (a.Room.Station.Code.isEmpty())
        a.Room.Station.Code = rs[QStringLiteral("StayStation")].trimmed();
    a.HowAdmitted.Code = a.HowAdmitted.Description = rs[QStringLiteral("HowAdmitted")].trimmed();
    const QString dr1 = rs[QStringLiteral("AttendingDr1")].text(), dr2 = rs[QStringLiteral("AttendingDr2")].text(),
                  adm = rs[QStringLiteral("AdmittingDr")].text(), ref = rs[QStringLiteral("ReferringDr")].text();
    // The flags come from tbPatient2, and each one is null when that table has no row for the
    // stay.
    a.OkeyLab = flag(rs, QStringLiteral("OkeyLab"));
    a.OkeyXray = flag(rs, QStringLiteral("OkeyXray"));
    a.OkeyUltra = flag(rs, QStringLiteral("OkeyUltra"));
    a.OkeyCT = flag(rs, QStringLiteral("OkeyCT"));
    a.OkeyHS = flag(rs, QStringLiteral("OkeyHS"));
    a.OkeyNU = flag(rs, QStringLiteral("OkeyNU"));
    a.OkeyPT = flag(rs, QStringLiteral("OkeyPT"));
    a.OkeyRTS = flag(rs, QStringLiteral("OkeyRTS"));
    a.OkeyAU = flag(rs, QStringLiteral("OkeyAU"));
    a.OkeyPH = flag(rs, QStringLiteral("OkeyPH"));
    a.OkeyCS = flag(rs, QStringLiteral("OkeyCS"));
    a.OkeyCU = flag(rs, QStringLiteral("OkeyCU"));
    rs.close();

    // The station's name is looked up after the main recordset is closed. If the station is not
    // found, only its code is kept.
    if (!a.Room.Station.Code.isEmpty()) {
        db::Recordset st = conn.open(QStringLiteral("SELECT Station FROM BUILD_FILE..tbCoStation WHERE StationID = ") +
                                     sql::quote(a.Room.Station.Code));
        if (!st.eof())
            a.Room.Station.Description = st[QStringLiteral("Station")].trimmed();
        st.close();
    }

    a.Account = accountOf(conn, accountNum, a.HospitalNumber);
    a.AttendingDoctor1 = doctorOf(conn, dr1);
    a.AttendingDoctor2 = doctorOf(conn, dr2);
    a.AdmittingDoctor = doctorOf(conn, adm);
    a.ReferringDoctor = doctorOf(conn, ref);
    // The result is ignored: without a master row, Patient stays as passed in and the stay still
    // loads.
    readMaster(conn, a.HospitalNumber, a.Patient);
    // The age is counted to the admission date, not to today, and is copied to both the stay and
    // its patient.
    a.Age = a.Patient.Age = ageAt(a.Patient.BirthDate, a.AdmissionDate);

    db::Recordset h = conn.open(QStringLiteral("SELECT ADMDiagnosis, ChiefComplaint, AdmittingImpression, Height, Weight, "
                                               "FinalDiagnosis, procedures FROM PATIENT_DATA..tbPatientHistory "
                                               "WHERE IDNum = ") +
                                sql::quote(key));
    // History is optional; without a row, those fields keep whatever the object passed in held.
    if (!h.eof()) {
        a.History.AdmittingDiagnosis = h[QStringLiteral("ADMDiagnosis")].text();
        a.History.ChiefComplaint = h[QStringLiteral("ChiefComplaint")].text();
        a.History.AdmittingImpression = h[QStringLiteral("AdmittingImpression")].text();
        a.History.Height = h[QStringLiteral("Height")].trimmed();
        a.History.Weight = h[QStringLiteral("Weight")].trimmed();
        a.History.FinalDiagnosis = h[QStringLiteral("FinalDiagnosis")].text();
        a.History.procedures = h[QStringLiteral("procedures")].text();
    }
    h.close();
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// Both the exact look-up and the full list use this column list, so roomOf reads the same columns.
// The left join keeps rooms with no station row, giving them an empty station name.
const char* const RoomColumns = "SELECT R.RoomID, R.StationID, R.RoomClassID, R.RoomRate, R.Accommodation, S.Station "
                                "FROM PATIENT_DATA..tbRoom R LEFT OUTER JOIN BUILD_FILE..tbCoStation S "
                                "ON R.StationID = S.StationID";

clsRoom roomOf(const db::Recordset& rs)
{
    clsRoom room;
    room.RoomID = rs[QStringLiteral("RoomID")].trimmed();
    room.RoomClassID = rs[QStringLiteral("RoomClassID")].trimmed();
    room.RoomRate = rs[QStringLiteral("RoomRate")].toDouble();
    room.Station.Code = rs[QStringLiteral("StationID")].trimmed();
    room.Station.Description = rs[QStringLiteral("Station")].trimmed();
    room.Accomodation.Description = rs[QStringLiteral("Accommodation")].trimmed();
    return room;
}

} // namespace

bool clsPatientSearch::ValidateRoom(const QString& roomCode)
{
    if (!connection_.isOpen())
        return false;
    const QString code = roomCode.trimmed();
    if (!code.isEmpty()) {
        // The exact code is tried first. An empty or unknown code falls through to the full list,
        // narrowed by what was typed.
        db::Recordset rs = connection_.open(QString::fromLatin1(RoomColumns) + QStringLiteral(" WHERE R.RoomID = ") +
                                            sql::quote(code));
        if (!rs.eof()) {
            Room = roomOf(rs);
            return true;
        }
    }
    std::vector<clsRoom> rooms;
    std::vector<QStringList> entries;
    db::Recordset rs = connection_.open(QString::fromLatin1(RoomColumns) + QStringLiteral(" ORDER BY R.RoomID"));
    for (; !rs.eof(); rs.moveNext()) {
        rooms.push_back(roomOf(rs));
        const clsRoom& r = rooms.back();
        // The Station column shows the station's code when it has no name.
        entries.push_back({r.RoomID, r.Station.Description.isEmpty() ? r.Station.Code : r.Station.Description,
                           r.Accomodation.Description, db::text::fixedDecimal(r.RoomRate, 2)});
    }
    rs.close();
    CodeSearchDialog dialog(QStringLiteral("Rooms"),
                            {QStringLiteral("Room"), QStringLiteral("Station"), QStringLiteral("Accommodation"),
                             QStringLiteral("Rate")},
                            entries, code);
    dialog.setObjectName(QStringLiteral("RoomSearchDialog"));
    showModal(dialog);
    if (dialog.picked() < 0)
        return false;
    // rooms is filled in step with entries, so the picked index addresses both.
    Room = rooms[size_t(dialog.picked())];
    return true;
}

bool clsAdmission::DischargePatient(const QString& idNum, const QString& dischargeDate, const QString& result,
                                    const QString& disposition, const QString& userId, const QString& room,
                                    const QString& doctorCode)
{
    // Both codes count from 1: result "4" gives "DIED", and disposition "5" gives "DAMA/HAMA".
    static const char* const results[] = {"RECOVERED", "IMPROVED", "UNIMPROVED", "DIED", "DIAGNOSIS ONLY"};
    static const char* const dispositions[] = {"DISCHARGED", "TRANSFERRED", "ABSCONDED",
                                               "AUTOPSIED",  "DAMA/HAMA",   "HPR"};
    if (!owner_ || !owner_->connection_.isOpen())
        return false;
    bool ok = false;
    const int resultCode = result.trimmed().toInt(&ok);
    // A result that is not a number, or lies outside 1 to 5, is refused before any query runs.
    if (!ok || resultCode < 1 || resultCode > 5)
        return false;
    const int dispositionCode = disposition.trimmed().toInt(&ok);
    if (!ok || dispositionCode < 1 || dispositionCode > 6)
        return false;
    // Only month/day/four-digit-year with a 12-hour time and AM or PM parses; any other form is
    // refused. The trimmed text, not the parsed value, is what reaches the procedure.
    const QDateTime when = QDateTime::fromString(dischargeDate.trimmed(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString key = idNum.trimmed();
    // Visits, whose keys end in "B" in either case, cannot be discharged here.
    if (!when.isValid() || key.isEmpty() || isVisitKey(key))
        return false;
    db::Connection& conn = owner_->connection_;
    db::Recordset rs =
        conn.open(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ") + sql::quote(key));
    // Only a stay that exists and has a null discharge date goes on; an unknown stay or one
    // already discharged gives false.
    const bool admitted = !rs.eof() && rs[QStringLiteral("DischargeDate")].isNull();
    rs.close();
    if (!admitted)
        return false;
    conn.execute(sql::call(QStringLiteral("PATIENT_DATA..nsc_Adm_DischargePatient"),
                           {key, dischargeDate.trimmed(), QString::fromLatin1(results[resultCode - 1]),
                            QString::fromLatin1(dispositions[dispositionCode - 1]), userId.trimmed(), room.trimmed(),
                            doctorCode.trimmed()}));
    // The refresh runs only when the discharged stay is the one held here, so its members then
    // show the discharge.
    if (IDNumber.compare(key, Qt::CaseInsensitive) == 0)
        Refresh();
    return true;
}

void clsAdmission::Refresh()
{
    // A refresh needs an owner and a loaded stay. If the re-read fails, the object stays as it
    // was.
    if (!owner_ || !isLoaded())
        return;
    clsAdmission fresh;
    if (!owner_->readAdmission(IDNumber, fresh))
        return;
    // readAdmission does not set the owner, so it is set before assigning, or later refreshes
    // would stop working.
    fresh.owner_ = owner_;
    *this = fresh;
}

// ---------------------------------------------------------------------------

bool clsOutPatient::OpenOutPatient(const QString& idNum, const QString& hospNum)
{
    clsOutPatient found;
    found.owner_ = owner_;
    // When hospNum is given, the visit must also belong to that hospital number; otherwise it is
    // not found.
    if (!found.read(idNum, hospNum))
        return false;
    *this = found;
    return true;
}

void clsOutPatient::Refresh()
{
    if (!owner_ || !isLoaded())
        return;
    clsOutPatient fresh;
    fresh.owner_ = owner_;
    // The visit is re-read by its IDNumber alone, without the hospital-number filter.
    if (fresh.read(IDNumber, QString()))
        *this = fresh;
}

bool clsOutPatient::read(const QString& idNum, const QString& hospNum)
{
    const QString key = idNum.trimmed();
    if (key.isEmpty() || !owner_ || !owner_->connection_.isOpen())
        return false;
    db::Connection& conn = owner_->connection_;
    QString where = QStringLiteral(" WHERE IDnum = ") + sql::quote(key);
    // The hospital number narrows the match only when it is not blank.
    if (!hospNum.trimmed().isEmpty())
        where += QStringLiteral(" AND HospNum = ") + sql::quote(hospNum.trimmed());
    db::Recordset rs = conn.open(QStringLiteral("SELECT IDnum, HospNum, AccountNum, AdmissionDate, DischargeDate, "
                                                "BillingDate, AttendingDr1, AttendingDr3 FROM PATIENT_DATA..tbOutPatient") +
                                 where);
    if (rs.eof())
        return false;
    IDNumber = rs[QStringLiteral("IDnum")].trimmed();
    HospitalNumber = rs[QStringLiteral("HospNum")].trimmed();
    const QString accountNum = rs[QStringLiteral("AccountNum")].text();
    AdmissionDate = rs[QStringLiteral("AdmissionDate")].toDateTime();
    DischargeDate = rs[QStringLiteral("DischargeDate")].toDateTime();
    BillingDate = rs[QStringLiteral("BillingDate")].toDateTime();
    const QString dr1 = rs[QStringLiteral("AttendingDr1")].text(), dr3 = rs[QStringLiteral("AttendingDr3")].text();
    rs.close();

    Account = accountOf(conn, accountNum, HospitalNumber);
    Doctor1 = doctorOf(conn, dr1);
    Doctor3 = doctorOf(conn, dr3);
    // Patient is reset first, so a visit without a master row cannot keep an earlier patient's
    // particulars.
    Patient = clsPatientInfo();
    readMaster(conn, HospitalNumber, Patient);
    // The age is counted to the visit's date.
    Patient.Age = ageAt(Patient.BirthDate, AdmissionDate);

    // The history is cleared before reading, so a visit without a history row ends with empty
    // fields.
    OPDHistory.ChiefComplaint.clear();
    OPDHistory.Diagnosis1 = clsCodeDescription();
    db::Recordset h = conn.open(
        QStringLiteral("SELECT ChiefComplaint, Diagnosis1 FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ") +
        sql::quote(key));
    if (!h.eof()) {
        OPDHistory.ChiefComplaint = h[QStringLiteral("ChiefComplaint")].text();
        OPDHistory.Diagnosis1.Code = OPDHistory.Diagnosis1.Description = h[QStringLiteral("Diagnosis1")].text();
    }
    h.close();
    return true;
}

// ---------------------------------------------------------------------------

bool clsPatientMaster::LoadPatient(const QString& hospNum)
{
    // Loading needs an owner with an open connection; without one, PatientMaster is left
    // unchanged.
    if (!owner_ || !owner_->connection_.isOpen())
        return false;
    clsPatientInfo found;
    if (!readMaster(owner_->connection_, hospNum, found))
        return false;
    // Only the clsPatientInfo part is replaced; the rest of PatientMaster, including its owner, is
    // left as it was.
    static_cast<clsPatientInfo&>(*this) = found;
    return true;
}
