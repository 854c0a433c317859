#!/usr/bin/env python3
"""Every database object that the program and its report files name is one
of the hospital's or one that the scripts of sqlserver/ create.

On the hospital's SQL Server any other name is an error box at its first use.
The program writes every name qualified (DB..name or DB.dbo.name), in C++
string literals (adjacent literals joined, as the compiler joins them) and in
the report files' queries; a qualified name whose object part is assembled at
run time (DB..%1, "DB.." + x) cannot be checked and fails as well. Comments,
the report templates and the embedded server's own sources (src/hospitaldb)
are not read: only text that reaches the server counts.

Usage: object_names.py <repository>. Exit status 0 when every name is known.
"""

import re
import sys
from pathlib import Path

DATABASES = ["STATION", "PATIENT_DATA", "BILLING", "INVENTORY", "BUILD_FILE", "MEDICARE", "RADIOLOGY",
             "LABORATORY", "HEMODIALYSIS", "SCHEDULE"]

# The hospital's objects that the program may name: its tables, views,
# procedures and function, by database, as the hospital's database catalogue
# gives them. Case does not count on the server.
HOSPITAL = {
    "STATION": """
        AudioExams Check_NotAdministeredMeds Check_UnpaidAssessments CTExams GetICURate
        GetRequestByRevenueID HSExams Lab_view_patientexams LaboratoryExams List_All_CCUCharges
        List_PendingRequest LoadPendingReturnedItems NeuroExams NuclearExams Nurse_addecg_rep
        Nurse_addpulmo_rep Nurse_AppendCharging Nurse_AppendDiet Nurse_AppendNurseLogBook
        Nurse_CheckDcrNotice Nurse_CheckDischargeNotice Nurse_CheckExam_Posted Nurse_CheckExamStatus
        Nurse_CheckPatientRoom Nurse_ComputePipeOxygen Nurse_dischargeList Nurse_GetCT
        Nurse_GetExamAmount Nurse_GetHrt Nurse_GetICDDiagnosis Nurse_GetNeuro Nurse_GetNotes
        Nurse_GetNuclear Nurse_GetPostedMedicines Nurse_GetPT Nurse_GetPulmo Nurse_GetUltra
        Nurse_GetXray Nurse_Save_Allergy Nurse_Save_Profile Nurse_SaveNursingNotes
        Nurse_SendDcrNotice Nurse_UpdateCharging Nurse_UpdatePatientHistory Nurse_UpdateVitalSigns
        NurseReq_RmTransfer OtherExams PTExams RTSExams sp_CCU_AssessmentEntry
        sp_CCU_AssessmentStatus sp_CCU_ChargingCodes sp_CCU_PrintAssessment sp_CCU_ReprintChargeSlip
        sp_CCU_SaveChargePrint sp_Check_RemoteControl_Charges sp_Check_User_Department_Access
        sp_Comm_UpdateMasterFile sp_Get_ADMPackage_Items sp_Get_AdmPackages sp_Get_ARCodes
        sp_Get_CCU_PatientList sp_Get_Patient_AdditionalDoctors sp_Get_Patient_ADMTypeMembership
        sp_Get_Patient_CurrentPostedProcedure sp_Get_Recievable_CCUPatient sp_hrtsearchresult
        sp_ICU_ChargingCodes sp_Nurse__GetLabStatRequest_RequestNumber
        sp_Nurse_Append_tbBillAdjustInfo sp_Nurse_Change_Maintained_Room
        sp_Nurse_Check_ClearedDepartment sp_Nurse_Check_Maintained_Room
        sp_Nurse_Check_OtherDept_If_CashBasis sp_Nurse_Check_Patient_If_CashBasis
        sp_Nurse_Check_Patient_IsSeniorCitizen sp_Nurse_Check_Request
        sp_Nurse_Clinical_AssessmentStatus sp_Nurse_Get_AdministeredMeds_Details
        sp_Nurse_Get_Assess_ClinicalDeparment sp_Nurse_Get_CMRemarks
        sp_Nurse_Get_DischargeInstructions_MedicationsSheet sp_Nurse_Get_Doctors_Rate
        sp_Nurse_Get_LabAutoPrint sp_Nurse_Get_LaboratoryExamPosted
        sp_Nurse_Get_Patient_Administered_Medicines_PerItem sp_Nurse_Get_Patient_BillingCheckList
        sp_Nurse_Get_Patient_ClaimSlip sp_Nurse_Get_Patient_ForDischarge
        sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet sp_Nurse_Get_PatientType
        sp_Nurse_Get_ProfileList sp_Nurse_Get_RadiologyAutoPrint sp_Nurse_Get_RadiologyResults
        sp_Nurse_Get_RequestNum_ReferenceNum sp_Nurse_Get_ResultsAutoPrint
        sp_Nurse_Get_RoomClassification sp_Nurse_GetLabExam_Specimen
        sp_Nurse_GetPatient_LabResult_MaxCol sp_Nurse_GetPatient_LabResult_NormalValues
        sp_Nurse_GetPatientMedicines sp_Nurse_HS_Result_PackageExams
        sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines
        sp_Nurse_Process_Pending_NotificationOfRoomTransfer sp_Nurse_Revoke_Assessment
        sp_Nurse_Revoke_Request sp_Nurse_RevokeTranscriptionNotes
        sp_Nurse_Save_CreditMemo_CommunicationFile sp_Nurse_Save_CTCharging sp_Nurse_Save_HSCharging
        sp_Nurse_Save_Patient_AdministeredMedicines sp_Nurse_Save_Patient_BillingCheckList
        sp_Nurse_Save_Patient_HTWT sp_Nurse_Save_USCharging sp_Nurse_Save_XRCharging
        sp_Nurse_SaveStatRequest sp_Nurse_SaveTranscriptionNote sp_Nurse_TranscriptionStatus
        sp_Nurse_Update_DischargeInstructions_MedicationsSheet sp_Nurse_Update_Maintained_Room
        sp_Nurse_Update_NotificationForRoomTransfer sp_Nurse_Update_NurseNotes_New
        sp_Nurse_Update_OtherInfo sp_Nurse_Update_Patient_Doctors sp_Nurse_Update_PatientMedicines
        sp_OpenCloseTank sp_Save_Oxygen_Monitoring sp_Save_Station_Logs sp_VerifyCCU_Charges
        sp_VerifyNurse_Charges spNurse_PrintToWard spNurse_SaveUserRights spNurse_SearchNurseUsers
        tbAdvMedicineQty tbCCUAssessment tbCCUAssessPrint tbCCUChargePrint tbCCUChargeSlip
        tbCTResult tbEmployee tbNurse_AdministeredMedicines tbNurse_BillingCheckList
        tbNurse_DepartmentCharging tbNurse_ReportList tbNurse_StatRequest tbNurseAdmPackageItems
        tbNurseAdmPackages tbNurseARCodes tbNurseBillingCheckListItems tbNurseChargingCodes
        tbNurseCMRemarks tbNurseCommunicationFile tbNurseDepartmentClearance TBNURSEDISCHARGENOTICE
        tbNurseDischargeSheet tbNurseICURates tbNurseLogBook tbNurseMaintainedRoom tbNurseNotes
        tbNursePatientMedicines TBNURSEPROFFEES tbNurseProfile tbNurseResultQueue tbNurseSetup
        tbNurseTranscriptionNotes tbNurseUserRights tbNurseUserSettings tbNurseVitalSigns
        tbNursing_Settings tbOpenCloseTank tbOxygenMonitoring TBPHICSUBDESC tbPxICDRVS tbStationLogs
        tbUlResult UltraExams XrayExams
    """,
    "PATIENT_DATA": """
        sp_Adm_CensusByStation sp_Adm_RoomTransfer sp_Check_Patient_For_ReceivableUpdate
        sp_Get_OPD_Classification sp_Nurse_Get_RoomClassification tbCensusByStation tbDietOrder
        tbHospitalInfo tbMaster tbMaster2 tbMasterAllergies tbOutPatient TBOUTPATIENTHISTORY
        tbPatient tbPatient2 TBPATIENTDIAGNOSIS TBPATIENTHISTORY tbRoom
        tbRoom_Transfer_Communication tbRoomStay
    """,
    "BILLING": """
        Nurse_UpdateCharging sp_Billing_RevokeHBPS sp_billing_search_for_patient_transactions_Kidney
        sp_billing_search_for_patient_transactions_Kidney_Consolidated sp_Pars_Get_UtilizedCDF
        tbAssessmentNum tbBillAdjustInfo tbBillClaimSlip tbBillDailyBill tbBillOPDailyOut
        tbParsCDFTransaction
    """,
    "INVENTORY": """
        CheckHAlertRefrigerated Drug_Invent Drug_ListPostedDrugs Pharma_AppendCM Pharma_EraseCM
        Pharma_GetActualAmount Pharma_GetCMPrint sp_Get_CompanyPrice TBCOOTHERREVENUE tbCSROxygen
        tbInvCMPrint tbInvCompanyPrice tbInvCounters tbInvGeneric tbInvItem tbInvLocation
        tbInvOnHand tbInvPackage tbInvStockCard TBPHARMACOMMUNICATION
    """,
    "BUILD_FILE": """
        fn_GetDoctorsName sp_Nurse_Get_Doctors_Rate tbCoADmPackage TBCOCOMPANY tbCoCTExam tbCoDiet
        tbCoDoctor tbCoDoctorBill tbCoHSExam tbCoLabExam tbCoNucExam TBCOOTHERREVENUE tbCoPTExam
        tbCoRevenueCode tbCoRTSExam tbCoultraExam tbCoXrayExam tbExecPackageCode tbicddiagmain
    """,
    "MEDICARE": """
        tbMed_MedicalCaseRates tbMed_Procedures TBMEDACTUAL tbMedPackage tbmedrvs
    """,
    "RADIOLOGY": """
        Radiology_CheckIfHMO SPRADIO_ResultPrint tbCTResult tbRadioResult tbUlResult tbXRResult
    """,
    "LABORATORY": """
        Lab_CleanUp_tbLabRequestForm Lab_NurseCharging2 Lab_SaveRequestForm tbLabRequestForm
    """,
    "HEMODIALYSIS": """
        sp_Get_Hemodialysis_Request sp_Revoke_Hemodialysis_Request sp_Save_Hemodialysis_Request
        tbHemo_Communication tbHemoDialyzer
    """,
    "SCHEDULE": """
        sp_Get_ORSCHEDULE sp_Get_TransactionDate sp_List_ORRooms sp_ListORSchedule_Request
        sp_Revoke_ORSchedule_Request sp_Save_RequestORSchedule tbORApplication
    """,}
HOSPITAL = {db: {n.lower() for n in names.split()} for db, names in HOSPITAL.items()}

QUALIFIED = re.compile(
    r"\b(" + "|".join(DATABASES) + r")\s*\.\s*(?:(\w+)\s*)?\.\s*(\[[^\]]*\]|[A-Za-z_#][\w#$]*)?", re.I)


def cpp_strings(text):
    """The string literals of a C++ source, adjacent ones joined; comments skipped."""
    out, i, n = [], 0, len(text)
    current, last_end = None, 0
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif text[i] == "'" and not (i > 0 and (text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif text[i] == '"' or (text.startswith('R"', i) and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_"))):
            m = re.match(r'R"([^()\s\\"]{0,16})\(', text[i:])
            if m:
                close = ")" + m.group(1) + '"'
                j = text.find(close, i + m.end())
                value, end = text[i + m.end():j], j + len(close)
            else:
                j = i + 1
                while j < n and text[j] != '"':
                    j += 2 if text[j] == "\\" else 1
                value, end = text[i + 1:j], j + 1
            # Adjacent literals (only blanks between) are one string.
            if current is not None and text[last_end:i].strip() == "":
                current += value
            else:
                if current is not None:
                    out.append(current)
                current = value
            last_end = i = end
        else:
            i += 1
    if current is not None:
        out.append(current)
    return out


def report_queries(text):
    """The lines of a report file that reach the server: its sections but the template, no comments."""
    lines, template = [], False
    for line in text.splitlines():
        if line.startswith("["):
            template = line.strip().lower() == "[template]"
            continue
        if not template and not line.lstrip().startswith("#"):
            lines.append(line)
    return ["\n".join(lines)]


def names_in(texts):
    """(database, name or None when assembled at run time, the text around it) of every qualified name."""
    found = []
    for text in texts:
        for m in QUALIFIED.finditer(text):
            schema, name = m.group(2), m.group(3)
            if schema is not None and schema.lower() != "dbo":
                continue  # not a database name after all (a column of an alias, ...)
            found.append((m.group(1).upper(), name.strip("[]") if name else None, text[m.start():m.end() + 20]))
    return found


def created_by_scripts(folder):
    """{database: names} of every object the scripts create, read from their CREATE statements."""
    created = {}
    for path in sorted(Path(folder).glob("*.sql")):
        code = re.sub(r"--[^\n]*|/\*.*?\*/", " ", path.read_text(encoding="utf-8"), flags=re.S)
        database = None
        for m in re.finditer(r"\bUSE\s+(\w+)|\bCREATE\s+(?:OR\s+ALTER\s+)?(?:PROCEDURE|PROC|VIEW|TABLE|FUNCTION)\s+"
                             r"(?:\[?dbo\]?\.)?\[?(\w+)\]?", code, re.I):
            if m.group(1):
                database = m.group(1).upper()
            else:
                created.setdefault(database, set()).add(m.group(2).lower())
    return created


def unknown_names(found, created):
    problems = []
    for database, name, context in found:
        if name is None:
            problems.append(f"{database}: a name assembled at run time: {context!r}")
        elif name.lower() not in HOSPITAL[database] and name.lower() not in created.get(database, set()):
            problems.append(f"{database}..{name}: neither the hospital's nor created by sqlserver/")
    return problems


def self_check():
    """The reader on small texts: what it must flag and what it must let pass."""
    created = {"STATION": {"nsc_own"}}
    cases = [
        ('x = "Select * From STATION..tbBogus Where A = 1";', 1),
        ('x = "Exec Station.dbo.tbBogus";', 1),
        ('x = "Select x From [STATION].. nsc_Own";', 0),
        ('x = "From RADIOLOGY..%3 R";', 1),
        ('x = QStringLiteral("STATION..") + proc;', 1),
        ('x = "SELECT tbCoDiet.Diet FROM BUILD_FILE..tbCoDiet AS tbCoDiet "\n    "JOIN PATIENT_DATA..tbpatient2 p";', 0),
        ('x = "Select 1 From BUILD_FILE.."\n      "tbBogus";', 1),
        ('// the station... and STATION..tbBogus in a comment\nx = "STATION..tbNurseSetup";', 0),
        ('x = R"(Select * From INVENTORY..tbBogus)";', 1),
        ('c = \'"\'; x = "Select * From LABORATORY..tbBogus";', 1),
    ]
    failed = []
    for text, expected in cases:
        got = len(unknown_names(names_in(cpp_strings(text)), created))
        if got != expected:
            failed.append(f"self-check: {text!r} gave {got} problems, expected {expected}")
    report = "[query a]\nSELECT * FROM STATION..tbBogus\n# STATION..tbComment\n[template]\n<p>STATION..tbText</p>\n"
    if len(unknown_names(names_in(report_queries(report)), created)) != 1:
        failed.append("self-check: the report's query section was not read as the server gets it")
    return failed


def main(argv):
    if len(argv) != 2:
        print("usage: object_names.py <repository>", file=sys.stderr)
        return 2
    root = Path(argv[1])
    created = created_by_scripts(root / "sqlserver")
    problems = self_check()
    for path in sorted((root / "src").rglob("*")):
        if path.suffix in (".cpp", ".h") and "hospitaldb" not in path.relative_to(root / "src").parts[:1]:
            for p in unknown_names(names_in(cpp_strings(path.read_text(encoding="utf-8"))), created):
                problems.append(f"{path.relative_to(root)}: {p}")
    for path in sorted((root / "Reports").iterdir()):
        if path.is_file():
            text = path.read_text(encoding="utf-8", errors="replace")
            for p in unknown_names(names_in(report_queries(text)), created):
                problems.append(f"{path.relative_to(root)}: {p}")
    for p in problems:
        print(p)
    print(f"{len(problems)} unknown database object names" if problems else "every object name is known")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
