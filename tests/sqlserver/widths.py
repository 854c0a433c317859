#!/usr/bin/env python3
"""Every column this version creates (00_tables.sql, 01_tables.sql) and every
parameter of our procedures (sqlserver/ and the hospital's procedures written
in T-SQL, hospitaldb/procedures/) holds the longest value it receives, in the
type that keeps it whole.

SQL Server cuts a text given to a parameter or a variable to its declared
length without a word, and a date keeps no time of day, so a declaration too
narrow passes every run on short demo values while it empties a list or
stores every discharge at midnight. A column refuses the value instead, and
the save fails. The longest values come from what the program sends and the
hospital's column widths: a name of three 50-character parts written
"Last, First Middle" is 50 + 2 + 50 + 1 + 50 = 153 characters; HOST_NAME()
is nvarchar(128); a date-time or an amount sent as text is read from at most
30 characters.

Usage: widths.py <repository>
"""
import glob
import os
import re
import sys

TEXT, INT, DATETIME, MONEY, DECIMAL, FLOAT, BIT = "text", "int", "datetime", "money", "decimal", "float", "bit"

# What each kind of value needs: (type class, characters for a text).
ADMISSION = (TEXT, 15)     # IDNum: in-patient digits, an out-patient visit ends in B
HOSPITAL_NUMBER = (TEXT, 15)
USER = (TEXT, 10)          # employee and doctor codes
CODE10 = (TEXT, 10)        # station, department, room, specimen, section codes
ITEM = (TEXT, 20)          # item, drug and exam codes, packages
NUMBER = (TEXT, 20)        # charge slips, requests, references, assessments, credit memos
HOST = (TEXT, 128)         # HOST_NAME()
FULL_NAME = (TEXT, 153)    # "Last, First Middle" of three 50-character parts
AS_TEXT = (TEXT, 30)       # a date-time, an amount or a quantity sent as text
WHEN = (DATETIME, 0)

# Columns by table; a column of the hospital's own data (filled by its other
# programs) needs what the hospital's column of that data holds.
COLUMNS = {
    "tbNurseRightsAdministrators": {"EmployeeID": USER},
    "tbNurseHSResult": {
        "RequestNum": NUMBER, "IDNum": ADMISSION, "HospNum": HOSPITAL_NUMBER, "ExamID": ITEM,
        "ExamName": (TEXT, 255), "TransDate": WHEN, "ResultDate": WHEN, "FormType": (TEXT, 5),
        "PackageRequestNum": NUMBER, "AttendingDoctor": (TEXT, 100), "Cardiologist": (TEXT, 100),
        "ResidentID": USER, "rhythm": (TEXT, 100), "atrial": (TEXT, 50), "ventric": (TEXT, 50),
        "pwave": (TEXT, 100), "pr_inter": (TEXT, 50), "qrs": (TEXT, 50), "st_seg": (TEXT, 100),
        "twave": (TEXT, 100), "qt_inter": (TEXT, 50), "interpret": (TEXT, 0), "ExamTime": WHEN,
        "bp": (TEXT, 20), "WT": (TEXT, 20), "Height": (TEXT, 20), "result": (TEXT, 0),
        "Measurements": (TEXT, 0)},
    "tbNurseNeuroResult": {
        "IDNum": ADMISSION, "HospNum": HOSPITAL_NUMBER, "Code": ITEM, "Description": (TEXT, 255),
        "RequestDate": WHEN, "ChargeSlip": NUMBER, "RequestNum": NUMBER, "Section": (TEXT, 5),
        "FileNumber": NUMBER, "Result": (TEXT, 0), "NCVData": (TEXT, 0), "EMGData": (TEXT, 0),
        "Neurologist": FULL_NAME},
    # Staged by Nurse_dischargeList from the patient's and the doctor's names.
    "tbNurseDischargeList": {
        "StationID": CODE10, "ReportDate": WHEN, "IDNum": ADMISSION, "HospNum": HOSPITAL_NUMBER,
        "PatientName": FULL_NAME, "RoomID": CODE10, "AdmissionDate": WHEN, "DischargeDate": WHEN,
        "AttendingDoctor": FULL_NAME, "DischargedBy": USER, "HostName": HOST},
    "tbCoStation": {"StationID": CODE10, "Station": (TEXT, 100), "RevenueID": CODE10, "Status": (TEXT, 1)},
    "tbCoDosage": {"DosageID": CODE10, "Dosage": (TEXT, 100), "Frequency": (INT, 0)},
    "tbCoLabSection": {"SectionCode": (TEXT, 3), "Section": (TEXT, 100)},
    "tbRadiologist": {"RadCode": USER, "Lastname": (TEXT, 50), "Firstname": (TEXT, 50), "Middlename": (TEXT, 50)},
    "tbLabResult": {
        "ResultID": (INT, 0), "RequestNum": NUMBER, "RefNum": NUMBER, "IDNum": ADMISSION,
        "HospNum": HOSPITAL_NUMBER, "LabexamID": CODE10, "SectionCode": (TEXT, 3), "Exam": (TEXT, 100),
        "NormalValue": (TEXT, 100), "Result": (TEXT, 255), "Unit": (TEXT, 20), "ResultDate": WHEN,
        "Verified": (BIT, 0), "MedTech": (TEXT, 100), "Pathologist": (TEXT, 100), "StationID": CODE10},
    "tbInvCounters": {"CreditMemo": (INT, 0), "AdjustmentSlip": (INT, 0)},
    # Added by 01_tables.sql to tables of the hospital's.
    "tbCCUChargePrint": {"ChargeSlip": NUMBER, "HostName": HOST},
    "tbCensusByStation": {"HostName": HOST},
    "tbLabRequestForm": {"HostName": HOST},
}

# Parameters by name, for every procedure; a name that means another value in
# one procedure has its own row in PARAMETER_OF.
PARAMETERS = {
    "@IDNum": ADMISSION, "@strIdNum": ADMISSION, "@AccountNum": ADMISSION, "@Other": ADMISSION,
    "@HospNum": HOSPITAL_NUMBER,
    "@UserID": USER, "@strUserID": USER, "@EnteredBy": USER, "@PrintedBy": USER, "@SupervisorID": USER,
    "@DoctorID": USER, "@DoctorCode": USER,
    "@StationID": CODE10, "@LocationID": CODE10, "@RevenueID": CODE10, "@Source": CODE10, "@RoomID": CODE10,
    "@LabexamID": CODE10, "@SectionCode": CODE10, "@SpecimenID": CODE10, "@RequestType": CODE10,
    "@ItemID": ITEM, "@DrugID": ITEM, "@PackageID": ITEM, "@ARCode": ITEM,
    "@ChargeSlip": NUMBER, "@strChargeSlip": NUMBER, "@RefNum": NUMBER, "@strRefNum": NUMBER,
    "@RequestNum": NUMBER, "@TransRequestNum": NUMBER, "@CreditMemo": NUMBER, "@AssessNum": NUMBER,
    "@Amount": AS_TEXT, "@Quantity": AS_TEXT,
    "@Description": (TEXT, 255), "@strDescription": (TEXT, 90),  # the program sends the first 90 characters
    # Names the hospital's procedures write into its own varchar(100) columns.
    "@PatientName": (TEXT, 100), "@DoctorName": (TEXT, 100), "@Nurse": (TEXT, 100), "@Specimen": (TEXT, 100),
    "@Remarks": (TEXT, 500),
    "@DischargeResult": (TEXT, 14),       # "DIAGNOSIS ONLY"
    "@DischargeDisposition": (TEXT, 11),  # "TRANSFERRED"
    "@DrCr": (TEXT, 1), "@RecordStatus": (TEXT, 1), "@PatientType": (TEXT, 1),
    "@TransferType": (TEXT, 1),
    "@TransKey": (TEXT, 32),  # a request's time as text (22) and its user (10)
    "@Resource": (TEXT, 5 + 15 + 1 + 20 + 1 + 20),  # "line|" IDNum "|" charge slip "|" item
    "@DischargeDate": WHEN, "@TransferDate": WHEN, "@RequestDate": WHEN, "@TransDate": WHEN,
    "@AssessDate": WHEN, "@AdministeredDate": WHEN, "@CensusDate": WHEN, "@ReportDate": WHEN,
    "@Kind": (INT, 0), "@Mode": (INT, 0), "@intQtyIssued": (INT, 0), "@intQuantity": (FLOAT, 0),
    "@monQuantity": (MONEY, 0), "@RoomRate": (MONEY, 0),
}
PARAMETER_OF = {
    ("Drug_ListPostedDrugs", "@Kind"): (TEXT, 1),  # 'M' or 'S'
    ("sp_Nurse_Save_Patient_AdministeredMedicines", "@Quantity"): (DECIMAL, 0),
    ("sp_Nurse_Save_Patient_AdministeredMedicines", "@Remarks"): (TEXT, 0),
}

TYPE_CLASS = {"varchar": TEXT, "nvarchar": TEXT, "char": TEXT, "nchar": TEXT, "sysname": TEXT,
              "int": INT, "bigint": INT, "smallint": INT, "tinyint": INT, "datetime": DATETIME,
              "datetime2": DATETIME, "smalldatetime": "smalldatetime", "date": "date", "money": MONEY,
              "smallmoney": "smallmoney", "decimal": DECIMAL, "numeric": DECIMAL, "float": FLOAT, "real": "real",
              "bit": BIT}


def declared(text):
    """('varchar', 15) for 'varchar(15)', ('varchar', 0) for varchar(max), ('int', 0)."""
    m = re.match(r"\s*\[?(\w+)\]?\s*(?:\(\s*(\w+)\s*(?:,\s*\d+\s*)?\))?", text)
    name, size = m.group(1).lower(), m.group(2)
    if name == "sysname":
        return name, 128
    return name, int(size) if size and size.isdigit() else 0


def problem(what, decl, need, cut="SQL Server would cut them"):
    name, length = declared(decl)
    kind, characters = need
    if TYPE_CLASS.get(name) != kind:
        return f"{what} is {decl}: it receives a {kind} value"
    if kind == TEXT and characters and length and length < characters:
        return f"{what} is {decl}: it receives up to {characters} characters, and {cut}"
    if kind == TEXT and not characters and length:
        return f"{what} is {decl}: it receives a text of any length"
    return None


def table_columns(repo):
    out = []
    for name in ("00_tables.sql", "01_tables.sql"):
        with open(os.path.join(repo, "sqlserver", name), encoding="utf-8") as f:
            text = f.read()
        for m in re.finditer(r"CREATE\s+TABLE\s+dbo\.(\w+)\s*\((.*?)\n\s*\);", text, re.S | re.I):
            for line in m.group(2).split("\n"):
                c = re.match(r"\s*(\w+)\s+(\w+(?:\s*\([^)]*\))?)", line)
                if c and c.group(1).upper() not in ("PRIMARY", "CONSTRAINT", "UNIQUE", "INDEX"):
                    out.append((m.group(1), c.group(1), c.group(2)))
        for m in re.finditer(r"ALTER\s+TABLE\s+dbo\.(\w+)\s+ADD\s+(\w+)\s+(\w+(?:\s*\([^)]*\))?)", text, re.I):
            out.append(m.groups())
    return out


def procedure_parameters(repo):
    files = sorted(glob.glob(os.path.join(repo, "sqlserver", "*.sql")))
    for f in sorted(glob.glob(os.path.join(repo, "hospitaldb", "procedures", "*", "*.sql"))):
        with open(f, encoding="utf-8") as h:
            if re.match(r"(?:\s*--[^\n]*\n)*\s*CREATE\s+OR\s+ALTER\s+PROC", h.read(), re.I):
                files.append(f)
    out = []
    for f in files:
        with open(f, encoding="utf-8") as h:
            text = h.read()
        for m in re.finditer(r"CREATE\s+OR\s+ALTER\s+PROC(?:EDURE)?\s+(?:dbo\.)?(\w+)(.*?)\bAS\s*\n\s*BEGIN", text,
                             re.S | re.I):
            for p in re.finditer(r"(@\w+)\s+(?:AS\s+)?(\w+(?:\s*\([^)]*\))?)", m.group(2)):
                out.append((m.group(1), p.group(1), p.group(2)))
    return out


def main():
    repo = sys.argv[1]
    problems = []
    columns = table_columns(repo)
    if not columns:
        problems.append("no column found in 00_tables.sql and 01_tables.sql")
    for table, column, decl in columns:
        need = COLUMNS.get(table, {}).get(column)
        if need is None:
            problems.append(f"{table}.{column} ({decl}): not in this test's table of longest values; add it")
            continue
        p = problem(f"{table}.{column}", decl, need, "the write would fail")
        if p:
            problems.append(p)
    parameters = procedure_parameters(repo)
    if not parameters:
        problems.append("no procedure parameter found")
    lower = {k.lower(): v for k, v in PARAMETERS.items()}
    for procedure, parameter, decl in parameters:
        need = PARAMETER_OF.get((procedure, parameter), lower.get(parameter.lower()))
        if need is None:
            problems.append(f"{procedure} {parameter} ({decl}): not in this test's table of longest values; add it")
            continue
        p = problem(f"{procedure} {parameter}", decl, need)
        if p:
            problems.append(p)
    for p in problems:
        print(p)
    print(f"{len(problems)} problems" if problems else f"{len(columns)} columns and {len(parameters)} parameters hold "
          "their longest values")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
