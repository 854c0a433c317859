#include "FakeCatalog.h"

#include <cctype>

namespace tsqltest {

using hospitaldb::tsql::SqlType;
using hospitaldb::tsql::typeFromDeclaration;

namespace {

bool same(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string FakeCatalog::database(std::string_view name) const
{
    for (const std::string& d : databases)
        if (same(d, name))
            return d;
    return {};
}

const ObjectInfo* FakeCatalog::find(std::string_view database, std::string_view name) const
{
    for (const auto& o : objects)
        if (same(o->database, database) && same(o->name, name))
            return o.get();
    return nullptr;
}

ObjectInfo& FakeCatalog::add(ObjectInfo::Kind kind, const std::string& db, const std::string& name,
                             std::vector<std::pair<std::string, std::string>> columns)
{
    auto o = std::make_unique<ObjectInfo>();
    o->kind = kind;
    o->database = db;
    o->name = name;
    if (kind == ObjectInfo::Kind::View)
        o->sqliteName = "temp.\"" + lower(db) + "$" + name + "\"";
    else
        o->sqliteName = "\"" + lower(db) + "\".\"" + name + "\"";
    for (auto& [col, type] : columns)
        o->columns.push_back({col, typeFromDeclaration(type)});
    ObjectInfo& ref = *o;
    objects.push_back(std::move(o));
    if (kind == ObjectInfo::Kind::Table || kind == ObjectInfo::Kind::View)
        tables.push_back({&ref, std::move(columns)});
    return ref;
}

const FakeCatalog& hospitalCatalog()
{
    static const FakeCatalog catalog = [] {
        using K = ObjectInfo::Kind;
        FakeCatalog c;
        c.databases = {"STATION", "PATIENT_DATA", "BILLING", "INVENTORY", "BUILD_FILE", "HEMODIALYSIS"};
        const std::string V = "varchar(20)", T = "\"varchar(max)\"";
        c.add(K::Table, "STATION", "tbNurseSetup", {{"Field", "varchar(50)"}, {"value", "varchar(50)"}, {"status", "char(1)"}});
        c.add(K::Table, "STATION", "tbNurse_ReportList",
              {{"ReportType", V}, {"ReportName", "varchar(100)"}, {"RecordStatus", "int"}});
        c.add(K::Table, "STATION", "TBNURSEPROFFEES",
              {{"IDNUM", "varchar(15)"}, {"DOCTORID", "varchar(10)"}, {"DOCTORNAME", "varchar(100)"},
               {"PF", "money"}, {"ORDERNUMBER", "int"}, {"CASETYPE", "varchar(5)"}});
        c.add(K::Table, "STATION", "tbOpenCloseTank",
              {{"IDNum", "varchar(15)"}, {"RefNum", V}, {"Status", "int"}, {"ClosingTime", "datetime"},
               {"CloseBy", "varchar(10)"}});
        c.add(K::Table, "STATION", "TBNURSEDISCHARGENOTICE",
              {{"IDNUM", "varchar(15)"}, {"RECORDSTATUS", "char(1)"}, {"OrderedDate", "datetime"}});
        c.add(K::Table, "STATION", "tbCCUChargeSlip", {{"Chargeslip", "int"}, {"AssessNum", "int"}});
        c.add(K::Table, "STATION", "tbCCUChargePrint",
              {{"ItemID", V}, {"Amount", "money"}, {"Quantity", "decimal(18,4)"}});
        c.add(K::Table, "STATION", "tbAdvMedicineQty",
              {{"IDNum", "varchar(15)"}, {"DrugID", V}, {"DrugName", "varchar(100)"}, {"Unit", "varchar(10)"},
               {"PostedAmount", "decimal(18,4)"}, {"CurrentAmount", "decimal(18,4)"},
               {"AmountAdministered", "decimal(18,4)"}, {"NurseID", "varchar(10)"}, {"Transdate", "datetime"},
               {"Hostname", "varchar(128)"}, {"TransNo", "int"}});
        c.add(K::Table, "STATION", "tbStationLogs",
              {{"Idnum", "varchar(15)"}, {"Transdate", "datetime"}, {"Remarks", T}, {"UserID", "varchar(10)"},
               {"Hostname", "varchar(128)"}, {"StationID", "varchar(10)"}});
        c.add(K::Table, "STATION", "tbNurseCommunicationFile",
              {{"IDNum", "varchar(15)"}, {"RevenueID", "varchar(10)"}, {"ItemID", V}, {"RequestNum", V},
               {"RecordStatus", "char(1)"}, {"Quantity", "decimal(18,4)"}, {"IsCash", "bit"}});
        c.add(K::Table, "STATION", "TBPHICSUBDESC", {{"CODE", V}, {"SubDesc", "varchar(100)"}, {"Order", "int"}});
        c.add(K::View, "STATION", "LaboratoryExams", {{"ExamID", V}, {"Description", "varchar(100)"}, {"Price", "money"}});
        c.add(K::Table, "BUILD_FILE", "tbCoLabExam",
              {{"LabExamID", V}, {"Description", "varchar(100)"}, {"Stat", "varchar(1)"}, {"IsProcedure", "bit"},
               {"OpenQuantity", "bit"}, {"MaxQty", "int"}, {"Price", "money"}});
        c.add(K::Table, "BUILD_FILE", "tbCoDoctor",
              {{"DoctorID", "varchar(10)"}, {"LastName", "varchar(50)"}, {"FirstName", "varchar(50)"},
               {"MiddleName", "varchar(50)"}});
        c.add(K::Table, "BUILD_FILE", "tbCoDiet", {{"DietID", "varchar(10)"}, {"Diet", "varchar(50)"}});
        c.add(K::Table, "PATIENT_DATA", "tbPatient",
              {{"IDNum", "varchar(15)"}, {"HospNum", "varchar(15)"}, {"AttendingDr1", "varchar(10)"},
               {"AttendingDr5", "varchar(10)"}, {"AttendingDr6", "varchar(10)"}, {"AttendingDr7", "varchar(10)"},
               {"LateCharges", "bit"}, {"AdmDate", "datetime"}});
        c.add(K::Table, "PATIENT_DATA", "tbpatient2",
              {{"IDNum", "varchar(15)"}, {"DietID", "varchar(10)"}, {"PackageID", "varchar(10)"}});
        c.add(K::Table, "BILLING", "tbBillDailyBill", {{"RefNum", V}, {"Amount", "money"}});
        c.add(K::Table, "BILLING", "tbBillOPDailyOut", {{"RefNum", V}, {"ChargeSlip", V}});
        c.add(K::Table, "INVENTORY", "tbInvStockCard", {{"RefNum", V}, {"ItemID", V}});
        c.add(K::Table, "HEMODIALYSIS", "tbHemoDialyzer", {{"DialyzerID", "varchar(10)"}, {"Description", "varchar(100)"}});

        ObjectInfo& codes = c.add(K::Procedure, "STATION", "sp_CCU_ChargingCodes");
        codes.parameterCount = 0;
        c.add(K::Procedure, "STATION", "sp_Save_Oxygen_Monitoring").parameterCount = 10;
        c.add(K::Procedure, "STATION", "sp_Get_Recievable_CCUPatient").parameterCount = 4;
        c.add(K::Procedure, "STATION", "sp_Nurse_Save_CreditMemo_CommunicationFile").parameterCount = 13;
        c.add(K::Procedure, "STATION", "Nurse_GetXray").parameterCount = 1;
        c.add(K::Procedure, "STATION", "sp_Save_Station_Logs").parameterCount = 4;
        c.add(K::Procedure, "STATION", "sp_Nurse_Update_PatientMedicines").parameterCount = 4;
        c.add(K::Procedure, "STATION", "sp_Nurse_Update_DischargeInstructions_MedicationsSheet").parameterCount = 9;
        c.add(K::Procedure, "INVENTORY", "Drug_ListPostedDrugs").parameterCount = 4;
        ObjectInfo& fn = c.add(K::Function, "BUILD_FILE", "fn_GetDoctorsName");
        fn.parameterCount = 1;
        fn.returnType = SqlType::Text;
        fn.functionTemplate = "(SELECT IFNULL((SELECT LastName || ', ' || FirstName FROM build_file.tbCoDoctor "
                              "WHERE DoctorID = ?1 COLLATE TSQL), ''))";
        return c;
    }();
    return catalog;
}

} // namespace tsqltest
