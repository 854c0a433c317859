-- STATION: the nursing station's own database.
-- Declared types are SQL Server type names; every text column uses the TSQL
-- collation (case-insensitive, blind to trailing blanks). Datetimes are stored
-- as canonical text yyyy-mm-dd hh:mm:ss.fff.

-- Station counters: exactly one row, no key (written back by row identity).
CREATE TABLE station.tbCCUChargeSlip (
    Chargeslip int NOT NULL,
    AssessNum int NOT NULL
);

-- Charge-slip print staging of the whole station, keyed by the slip number
-- and the ID of the program that staged the rows: a slip prints, and a print
-- or a save clears, only its own rows.
CREATE TABLE station.tbCCUChargePrint (
    ItemID varchar(20) COLLATE TSQL,
    Amount money,
    Quantity decimal(18,4),
    RevenueID varchar(10) COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    ChargeSlip varchar(20) COLLATE TSQL,
    HostName varchar(128) COLLATE TSQL
);
CREATE INDEX station.ix_tbCCUChargePrint_SlipHost ON tbCCUChargePrint (ChargeSlip, HostName);

-- Assessment-slip print staging of the whole station, keyed by the number.
CREATE TABLE station.tbCCUAssessPrint (
    AssessNum varchar(20) COLLATE TSQL,
    RevenueID varchar(10) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    Quantity decimal(18,4),
    Amount money,
    Remarks varchar(255) COLLATE TSQL
);
CREATE INDEX station.ix_tbCCUAssessPrint_AssessNum ON tbCCUAssessPrint (AssessNum);

CREATE TABLE station.tbNurseUserRights (
    EmployeeID varchar(10) COLLATE TSQL NOT NULL PRIMARY KEY,
    EmployeeRights varchar(255) COLLATE TSQL,
    SavedBy varchar(10) COLLATE TSQL,
    SaveDate datetime
);

-- The rights offered in the rights window, read without ORDER BY, so rows are
-- inserted in right-number order and the table is scanned in that order.
CREATE TABLE station.tbNurseUserSettings (
    ItemID varchar(5) COLLATE TSQL NOT NULL PRIMARY KEY,
    Description varchar(100) COLLATE TSQL,
    Status char(1) COLLATE TSQL
);

-- Station switches: only the first row is read.
CREATE TABLE station.tbNursing_Settings (
    DOrderCaseRate bit,
    ShowPrecautions bit,
    AdmMedsAdvQty bit,
    AppendDrugDescCharge bit,
    NoRequestingAfterFinalNotice bit,
    ValidateUnusedMedClearance bit,
    PrintPHCSRequest bit,
    CCUClinicalDFSTAT bit,
    CCUAutoRemarks varchar(255) COLLATE TSQL,
    AssessmentMaxItems smallint
);

-- Key/value parameters, several rows may share a Field, read in table order.
CREATE TABLE station.tbNurseSetup (
    Field varchar(50) COLLATE TSQL NOT NULL,
    value varchar(50) COLLATE TSQL,
    status char(1) COLLATE TSQL
);

-- Audit log, append-only.
CREATE TABLE station.tbStationLogs (
    LogID INTEGER PRIMARY KEY,
    Idnum varchar(15) COLLATE TSQL,
    Transdate datetime NOT NULL,
    Remarks "varchar(max)" COLLATE TSQL,
    UserID varchar(10) COLLATE TSQL,
    Hostname varchar(128) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL
);
CREATE INDEX station.ix_tbStationLogs_Idnum ON tbStationLogs (Idnum);

-- The discharge notice, one row per admission. RECORDSTATUS: S saved, F sent
-- (by the station), P, R, Y set by billing, which also stamps the clearance.
CREATE TABLE station.TBNURSEDISCHARGENOTICE (
    IDNUM varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    RECORDSTATUS char(1) COLLATE TSQL,
    OrderedDate datetime,
    BillUpTo datetime,
    OperationDate datetime,
    procedures "varchar(max)" COLLATE TSQL,
    FinalDiagnosis "varchar(max)" COLLATE TSQL,
    medicalfees "varchar(max)" COLLATE TSQL,
    Remarks "varchar(max)" COLLATE TSQL,
    Noticedate datetime,
    UserID varchar(10) COLLATE TSQL,
    PatientName varchar(100) COLLATE TSQL,
    PatientType char(1) COLLATE TSQL,
    AutoOrderTime bit,
    DateCleared datetime,
    GoodUpTo datetime,
    ClearedBy varchar(10) COLLATE TSQL
);
CREATE INDEX station.ix_TBNURSEDISCHARGENOTICE_Status ON TBNURSEDISCHARGENOTICE (RECORDSTATUS, GoodUpTo);

CREATE TABLE station.tbNurse_ReportList (
    ReportType varchar(2) COLLATE TSQL NOT NULL,
    ReportName varchar(100) COLLATE TSQL NOT NULL,
    RecordStatus int
);

-- Per-user staging of the laboratory lines of the request save in progress.
CREATE TABLE station.tbNurse_StatRequest (
    UserID varchar(10) COLLATE TSQL,
    ExamID varchar(20) COLLATE TSQL,
    SpecimenID varchar(10) COLLATE TSQL,
    SectionID varchar(10) COLLATE TSQL,
    Stat char(1) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    RequestDate datetime
);
CREATE INDEX station.ix_tbNurse_StatRequest_UserID ON tbNurse_StatRequest (UserID);

-- Per-user department charging lines.
CREATE TABLE station.tbNurse_DepartmentCharging (
    UserID varchar(10) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL,
    RevenueID varchar(10) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    Quantity decimal(18,4),
    Amount money,
    TransDate datetime
);
CREATE INDEX station.ix_tbNurse_DepartmentCharging_UserID ON tbNurse_DepartmentCharging (UserID);

-- Request lines sent to the departments, one row per line, each with its own
-- request number. RecordStatus: Null/'' open, R revoked, X processed.
-- ReferenceNum: the laboratory batch of a save. TransKey: the save the line
-- belongs to (acting user and request time).
CREATE TABLE station.tbNurseCommunicationFile (
    Requestnum varchar(20) COLLATE TSQL NOT NULL,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    HospNum varchar(15) COLLATE TSQL,
    PatientType char(1) COLLATE TSQL,
    RevenueID varchar(10) COLLATE TSQL NOT NULL,
    ItemID varchar(20) COLLATE TSQL NOT NULL,
    Description varchar(255) COLLATE TSQL,
    Amount money,
    Quantity decimal(18,4),
    DosageID varchar(20) COLLATE TSQL,
    SectionID varchar(10) COLLATE TSQL,
    SpecimenID varchar(10) COLLATE TSQL,
    RequestDate datetime,
    DoctorCode varchar(10) COLLATE TSQL,
    DoctorName varchar(100) COLLATE TSQL,
    UserID varchar(10) COLLATE TSQL,
    Remarks "varchar(max)" COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    Stat varchar(5) COLLATE TSQL,
    GenericFlag varchar(5) COLLATE TSQL,
    TransplantID varchar(5) COLLATE TSQL,
    DialysisID varchar(5) COLLATE TSQL,
    AMPickUp int,
    PortableFlag int,
    ProcedureReason "varchar(max)" COLLATE TSQL,
    ReferenceNum varchar(20) COLLATE TSQL,
    ChargeSlip varchar(20) COLLATE TSQL,
    TransKey varchar(40) COLLATE TSQL,
    RecordStatus char(1) COLLATE TSQL,
    ProcessDate datetime,
    ProcessBy varchar(10) COLLATE TSQL,
    RevokeDate datetime,
    RevokeBy varchar(10) COLLATE TSQL,
    RevokeReason "varchar(max)" COLLATE TSQL
);
CREATE INDEX station.ix_tbNurseCommunicationFile_Requestnum ON tbNurseCommunicationFile (Requestnum);
CREATE INDEX station.ix_tbNurseCommunicationFile_IDNum ON tbNurseCommunicationFile (IDNum, RevenueID, ItemID);
CREATE INDEX station.ix_tbNurseCommunicationFile_Station ON tbNurseCommunicationFile (StationID, RecordStatus, RequestDate);
CREATE INDEX station.ix_tbNurseCommunicationFile_ReferenceNum ON tbNurseCommunicationFile (ReferenceNum);
CREATE INDEX station.ix_tbNurseCommunicationFile_RequestDate ON tbNurseCommunicationFile (RequestDate);

-- The request log book.
CREATE TABLE station.tbNurseLogBook (
    IDNum varchar(15) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    RevenueID varchar(10) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    Quantity decimal(18,4),
    Amount money,
    Requestnum varchar(20) COLLATE TSQL,
    ReferenceNum varchar(20) COLLATE TSQL,
    RequestDate datetime,
    UserID varchar(10) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    TransDate datetime
);
CREATE INDEX station.ix_tbNurseLogBook_IDNum ON tbNurseLogBook (IDNum, ItemID);
CREATE INDEX station.ix_tbNurseLogBook_ReferenceNum ON tbNurseLogBook (ReferenceNum);
CREATE INDEX station.ix_tbNurseLogBook_Requestnum ON tbNurseLogBook (Requestnum);

-- Administrations of medicines; the client reads the largest TransNum.
CREATE TABLE station.tbNurse_AdministeredMedicines (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL,
    DrugID varchar(20) COLLATE TSQL,
    Quantity decimal(18,4),
    RequestNum varchar(20) COLLATE TSQL,
    AdministeredDate datetime,
    UserID varchar(10) COLLATE TSQL,
    EnteredBy varchar(10) COLLATE TSQL,
    TransRequestNum varchar(20) COLLATE TSQL,
    Remarks "varchar(max)" COLLATE TSQL,
    EnteredDate datetime
);
CREATE INDEX station.ix_tbNurse_AdministeredMedicines_IDNum ON tbNurse_AdministeredMedicines (IDNum, DrugID, RequestNum);

-- Advance-quantity entries.
CREATE TABLE station.tbAdvMedicineQty (
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    DrugID varchar(20) COLLATE TSQL NOT NULL,
    DrugName varchar(100) COLLATE TSQL,
    Unit varchar(20) COLLATE TSQL,
    PostedAmount decimal(18,4),
    CurrentAmount decimal(18,4),
    AmountAdministered decimal(18,4),
    NurseID varchar(10) COLLATE TSQL,
    Transdate datetime NOT NULL,
    Hostname varchar(128) COLLATE TSQL,
    TransNo varchar(20) COLLATE TSQL
);
CREATE INDEX station.ix_tbAdvMedicineQty_IDNum ON tbAdvMedicineQty (IDNum, DrugID, Transdate);

CREATE TABLE station.tbNurseNotes (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL,
    TransDate datetime NOT NULL,
    Dayshift varchar(10) COLLATE TSQL,
    Notes "varchar(max)" COLLATE TSQL,
    UserID varchar(10) COLLATE TSQL NOT NULL,
    StationID varchar(10) COLLATE TSQL,
    EnteredDate datetime
);
CREATE INDEX station.ix_tbNurseNotes_IDNum ON tbNurseNotes (IDNum, TransDate);

-- The station profile of an admission. Texts default to '' so that an
-- unfilled field reads as empty.
CREATE TABLE station.tbNurseProfile (
    Hospnum varchar(15) COLLATE TSQL NOT NULL,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    PH1 varchar(5) COLLATE TSQL,
    PH2 varchar(5) COLLATE TSQL,
    PH3 varchar(5) COLLATE TSQL,
    PH4 varchar(5) COLLATE TSQL,
    FH1 varchar(5) COLLATE TSQL,
    FH2 varchar(5) COLLATE TSQL,
    FH3 varchar(5) COLLATE TSQL,
    FH4 varchar(5) COLLATE TSQL,
    PSH1 varchar(5) COLLATE TSQL,
    PSH2 varchar(5) COLLATE TSQL,
    PSH3 varchar(5) COLLATE TSQL,
    BriefHistory "varchar(max)" COLLATE TSQL DEFAULT '',
    PEskin "varchar(max)" COLLATE TSQL DEFAULT '',
    PEheadneck "varchar(max)" COLLATE TSQL DEFAULT '',
    PEthorax "varchar(max)" COLLATE TSQL DEFAULT '',
    PEabdomen "varchar(max)" COLLATE TSQL DEFAULT '',
    PEextremeties "varchar(max)" COLLATE TSQL DEFAULT '',
    PElympnodes "varchar(max)" COLLATE TSQL DEFAULT '',
    PEgenitalia "varchar(max)" COLLATE TSQL DEFAULT '',
    PErectal "varchar(max)" COLLATE TSQL DEFAULT '',
    PEneurological "varchar(max)" COLLATE TSQL DEFAULT '',
    PEOthers "varchar(max)" COLLATE TSQL DEFAULT '',
    Others "varchar(max)" COLLATE TSQL DEFAULT '',
    SaveDate datetime,
    UserID varchar(10) COLLATE TSQL,
    PRIMARY KEY (Hospnum, IDNum)
);
CREATE INDEX station.ix_tbNurseProfile_IDNum ON tbNurseProfile (IDNum);

-- Oxygen tanks (and piped oxygen) opened on an admission. Status 1 open, 0 closed.
-- No column may share a name with tbPatient2 beyond IDNum: a join selects Status unqualified.
CREATE TABLE station.tbOpenClosetank (
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    HospNum varchar(15) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    Refnum varchar(20) COLLATE TSQL,
    Status int NOT NULL DEFAULT 1,
    openingtime datetime,
    OpenBy varchar(10) COLLATE TSQL,
    ClosingTime datetime,
    CloseBy varchar(10) COLLATE TSQL
);
CREATE INDEX station.ix_tbOpenClosetank_IDNum ON tbOpenClosetank (IDNum, Status);
CREATE INDEX station.ix_tbOpenClosetank_Refnum ON tbOpenClosetank (Refnum);

-- Professional fees of a case-rate discharge order.
CREATE TABLE station.TBNURSEPROFFEES (
    IDNUM varchar(15) COLLATE TSQL NOT NULL,
    DOCTORID varchar(10) COLLATE TSQL,
    DOCTORNAME varchar(100) COLLATE TSQL,
    PF money,
    ORDERNUMBER int,
    CASETYPE varchar(1) COLLATE TSQL
);
CREATE INDEX station.ix_TBNURSEPROFFEES_IDNUM ON TBNURSEPROFFEES (IDNUM, ORDERNUMBER);

-- Diagnoses and procedures tagged to a case rate.
CREATE TABLE station.tbPxICDRVS (
    IDNUM varchar(15) COLLATE TSQL NOT NULL,
    CASETYPE varchar(1) COLLATE TSQL,
    RVS varchar(20) COLLATE TSQL,
    ICD varchar(20) COLLATE TSQL,
    ICDDescription varchar(500) COLLATE TSQL,
    RVSDescription varchar(500) COLLATE TSQL
);
CREATE INDEX station.ix_tbPxICDRVS_IDNUM ON tbPxICDRVS (IDNUM);

-- Sub-descriptions of an insurer case-rate code.
CREATE TABLE station.TBPHICSUBDESC (
    CODE varchar(20) COLLATE TSQL NOT NULL,
    SubDesc varchar(500) COLLATE TSQL,
    "Order" int
);
CREATE INDEX station.ix_TBPHICSUBDESC_CODE ON TBPHICSUBDESC (CODE, "Order");

-- Billing-checklist items done for an admission.
CREATE TABLE station.tbNurse_BillingCheckList (
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    ItemID int NOT NULL,
    UserID varchar(10) COLLATE TSQL,
    TransDate datetime
);
CREATE INDEX station.ix_tbNurse_BillingCheckList_IDNum ON tbNurse_BillingCheckList (IDNum, ItemID);

-- ---------------------------------------------------------------------------
-- Tables no client statement names: the data behind the procedures.
-- ---------------------------------------------------------------------------

-- Running counters of the procedures (request numbers, lab reference numbers, ...).
CREATE TABLE station.tbNurseCounters (
    CounterName varchar(30) COLLATE TSQL NOT NULL PRIMARY KEY,
    LastValue int NOT NULL DEFAULT 0
);

-- Employees. AccessCode holds the code in the client's encoded form. An
-- employee works for the station of DepartmentID and those of tbEmployeeDepartment.
CREATE TABLE station.tbEmployee (
    EmployeeID varchar(10) COLLATE TSQL NOT NULL PRIMARY KEY,
    LastName varchar(50) COLLATE TSQL,
    FirstName varchar(50) COLLATE TSQL,
    MiddleName varchar(50) COLLATE TSQL,
    Initial varchar(10) COLLATE TSQL,
    Position varchar(50) COLLATE TSQL,
    DepartmentID varchar(10) COLLATE TSQL,
    AccessCode varchar(100) COLLATE TSQL,
    Status char(1) COLLATE TSQL
);
CREATE INDEX station.ix_tbEmployee_DepartmentID ON tbEmployee (DepartmentID, LastName);

CREATE TABLE station.tbEmployeeDepartment (
    EmployeeID varchar(10) COLLATE TSQL NOT NULL,
    DepartmentID varchar(10) COLLATE TSQL NOT NULL,
    PRIMARY KEY (EmployeeID, DepartmentID)
);

-- Clearance of an admission by a department or station.
CREATE TABLE station.tbNurseDepartmentClearance (
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    RevenueID varchar(10) COLLATE TSQL NOT NULL,
    ClearDate datetime,
    ClearedBy varchar(10) COLLATE TSQL,
    PRIMARY KEY (IDNum, RevenueID)
);

-- The patient medicine list, one line per issued request line.
CREATE TABLE station.tbNursePatientMedicines (
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    HospNum varchar(15) COLLATE TSQL,
    DrugID varchar(20) COLLATE TSQL NOT NULL,
    Description varchar(255) COLLATE TSQL,
    Dosage varchar(50) COLLATE TSQL,
    QtyIssued decimal(18,4) DEFAULT 0,
    QtyAdministered decimal(18,4) DEFAULT 0,
    RequestNum varchar(20) COLLATE TSQL,
    QtyReceived decimal(18,4) DEFAULT 0,
    OrderDate datetime,
    QtyUnused decimal(18,4) DEFAULT 0,
    SequenceNumber int,
    RefNum varchar(20) COLLATE TSQL,
    UpdatedBy varchar(10) COLLATE TSQL,
    UpdateDate datetime
);
CREATE INDEX station.ix_tbNursePatientMedicines_IDNum ON tbNursePatientMedicines (IDNum, DrugID);
CREATE INDEX station.ix_tbNursePatientMedicines_RequestNum ON tbNursePatientMedicines (RequestNum);
CREATE INDEX station.ix_tbNursePatientMedicines_SequenceNumber ON tbNursePatientMedicines (SequenceNumber);

-- Pharmacy transcription notes. Status: '' pending, REVOKED, OR... processed.
CREATE TABLE station.tbNurseTranscriptionNotes (
    LineID INTEGER PRIMARY KEY,
    TransNum varchar(20) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    PatientType char(1) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    Amount money,
    Quantity decimal(18,4),
    QuantityText varchar(20) COLLATE TSQL,
    DosageID varchar(20) COLLATE TSQL,
    RequestDate datetime,
    RevenueID varchar(10) COLLATE TSQL,
    DoctorCode varchar(10) COLLATE TSQL,
    UserID varchar(10) COLLATE TSQL,
    Remarks "varchar(max)" COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    Flag varchar(5) COLLATE TSQL,
    GenericFlag varchar(5) COLLATE TSQL,
    RoomID varchar(10) COLLATE TSQL,
    Status varchar(20) COLLATE TSQL,
    RevokeDate datetime,
    RevokeBy varchar(10) COLLATE TSQL
);
CREATE INDEX station.ix_tbNurseTranscriptionNotes_IDNum ON tbNurseTranscriptionNotes (IDNum, ItemID);
CREATE INDEX station.ix_tbNurseTranscriptionNotes_TransNum ON tbNurseTranscriptionNotes (TransNum);

-- Assessment lines (clinical, cash, walk-in). Status: Given (paid), REVOKED, else pending.
CREATE TABLE station.tbCCUAssessment (
    TransNum INTEGER PRIMARY KEY,
    HospNum varchar(15) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL,
    PatientName varchar(100) COLLATE TSQL,
    AssessDate datetime,
    ItemID varchar(20) COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    Quantity decimal(18,4),
    AssessNum varchar(20) COLLATE TSQL,
    Amount money,
    UserID varchar(10) COLLATE TSQL,
    RevenueID varchar(10) COLLATE TSQL,
    DoctorCode varchar(10) COLLATE TSQL,
    DoctorName varchar(100) COLLATE TSQL,
    Remarks "varchar(max)" COLLATE TSQL,
    SpecimenID varchar(10) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    Status varchar(20) COLLATE TSQL,
    PaidDate datetime,
    ORNumber varchar(20) COLLATE TSQL,
    RevokeBy varchar(10) COLLATE TSQL,
    RevokeDate datetime,
    RevokeReason "varchar(max)" COLLATE TSQL
);
CREATE INDEX station.ix_tbCCUAssessment_IDNum ON tbCCUAssessment (IDNum, RevenueID);
CREATE INDEX station.ix_tbCCUAssessment_AssessNum ON tbCCUAssessment (AssessNum);
CREATE INDEX station.ix_tbCCUAssessment_HospNum ON tbCCUAssessment (HospNum);

-- Vital-sign readings.
CREATE TABLE station.tbNurseVitalSigns (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    TransDate datetime,
    BloodPressure varchar(20) COLLATE TSQL,
    Temperature varchar(20) COLLATE TSQL,
    PulseRate varchar(20) COLLATE TSQL,
    RespiratoryRate varchar(20) COLLATE TSQL,
    UserID varchar(10) COLLATE TSQL,
    EnteredDate datetime
);
CREATE INDEX station.ix_tbNurseVitalSigns_IDNum ON tbNurseVitalSigns (IDNum, TransDate);

-- Oxygen PSI readings.
CREATE TABLE station.tbOxygenMonitoring (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    RefNum varchar(20) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    InitialR decimal(18,2),
    LastR decimal(18,2),
    Quantity decimal(18,4),
    Amount money,
    TankNum varchar(20) COLLATE TSQL,
    UserID varchar(10) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    TransDate datetime
);
CREATE INDEX station.ix_tbOxygenMonitoring_IDNum ON tbOxygenMonitoring (IDNum);
CREATE INDEX station.ix_tbOxygenMonitoring_RefNum ON tbOxygenMonitoring (RefNum);

-- Maintained room of an admission. Status: '' open, C revoked, R after a room
-- transfer, D after a discharge.
CREATE TABLE station.tbNurseMaintainedRoom (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    OldRoomID varchar(10) COLLATE TSQL,
    Station varchar(10) COLLATE TSQL,
    RoomRate money,
    PreviousRoomID varchar(10) COLLATE TSQL,
    UserID varchar(10) COLLATE TSQL,
    TransDate datetime,
    Status char(1) COLLATE TSQL,
    ClosedBy varchar(10) COLLATE TSQL,
    ClosedDate datetime
);
CREATE INDEX station.ix_tbNurseMaintainedRoom_IDNum ON tbNurseMaintainedRoom (IDNum, Status);

-- Discharge instructions and medication sheet, one per admission.
CREATE TABLE station.tbNurseDischargeSheet (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    Instructions "varchar(max)" COLLATE TSQL,
    Medications "varchar(max)" COLLATE TSQL,
    CheckUpTo varchar(255) COLLATE TSQL,
    CheckUpInOn varchar(255) COLLATE TSQL,
    UserID varchar(10) COLLATE TSQL,
    UpdatedBy varchar(10) COLLATE TSQL,
    Changed bit,
    TransDate datetime,
    UpdateDate datetime
);
CREATE UNIQUE INDEX station.ux_tbNurseDischargeSheet_IDNum ON tbNurseDischargeSheet (IDNum);

-- Master billing-checklist items.
CREATE TABLE station.tbNurseBillingCheckListItems (
    ItemID int NOT NULL PRIMARY KEY,
    Description varchar(255) COLLATE TSQL,
    Status char(1) COLLATE TSQL
);

-- Verified results waiting to be printed at a station. RevenueID LB, XR, CT, US.
CREATE TABLE station.tbNurseResultQueue (
    QueueID INTEGER PRIMARY KEY,
    RequestNum varchar(20) COLLATE TSQL NOT NULL,
    RevenueID varchar(10) COLLATE TSQL NOT NULL,
    StationID varchar(10) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    ExamName varchar(255) COLLATE TSQL,
    ChargeSlip varchar(20) COLLATE TSQL,
    ResultDate datetime,
    Radiologist varchar(100) COLLATE TSQL,
    Printed bit DEFAULT 0,
    PrintedDate datetime
);
CREATE INDEX station.ix_tbNurseResultQueue_Station ON tbNurseResultQueue (StationID, Printed, RevenueID);
CREATE INDEX station.ix_tbNurseResultQueue_RequestNum ON tbNurseResultQueue (RequestNum, RevenueID);

-- Canned cancellation remarks by kind.
CREATE TABLE station.tbNurseCMRemarks (
    RemarkID INTEGER PRIMARY KEY,
    Remarks varchar(255) COLLATE TSQL NOT NULL,
    Kind int NOT NULL,
    Status char(1) COLLATE TSQL
);
CREATE INDEX station.ix_tbNurseCMRemarks_Kind ON tbNurseCMRemarks (Kind);

-- Departments the station may charge or assess, in list order.
CREATE TABLE station.tbNurseChargingCodes (
    RevenueID varchar(10) COLLATE TSQL NOT NULL PRIMARY KEY,
    ItemName varchar(100) COLLATE TSQL,
    SortOrder int,
    IsClinical bit,
    Status char(1) COLLATE TSQL
);

-- Receivable account codes by department, station and kind.
CREATE TABLE station.tbNurseARCodes (
    RevenueID varchar(10) COLLATE TSQL NOT NULL,
    StationID varchar(10) COLLATE TSQL NOT NULL,
    Kind varchar(5) COLLATE TSQL NOT NULL,
    ARCode varchar(20) COLLATE TSQL,
    PRIMARY KEY (RevenueID, StationID, Kind)
);

-- ICU rates by department and item.
CREATE TABLE station.tbNurseICURates (
    RevenueID varchar(10) COLLATE TSQL NOT NULL,
    ItemID varchar(20) COLLATE TSQL NOT NULL,
    ICURate money,
    PRIMARY KEY (RevenueID, ItemID)
);

-- Admission packages and their items. Item Flag: 1 selected, 2 not used.
CREATE TABLE station.tbNurseAdmPackages (
    PackageID varchar(20) COLLATE TSQL NOT NULL PRIMARY KEY,
    Description varchar(255) COLLATE TSQL,
    GrossAmount money,
    Kind int,
    Status char(1) COLLATE TSQL
);

CREATE TABLE station.tbNurseAdmPackageItems (
    LineID INTEGER PRIMARY KEY,
    PackageID varchar(20) COLLATE TSQL NOT NULL,
    ItemID varchar(20) COLLATE TSQL NOT NULL,
    RevenueID varchar(10) COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    Quantity decimal(18,4),
    Amount money,
    LocationID varchar(10) COLLATE TSQL,
    Flag int
);
CREATE INDEX station.ix_tbNurseAdmPackageItems_PackageID ON tbNurseAdmPackageItems (PackageID);

-- Rows prepared for the discharges-of-the-day report.
CREATE TABLE station.tbNurseDischargeList (
    StationID varchar(10) COLLATE TSQL,
    ReportDate datetime,
    IDNum varchar(15) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    PatientName varchar(153) COLLATE TSQL,
    RoomID varchar(10) COLLATE TSQL,
    AdmissionDate datetime,
    DischargeDate datetime,
    AttendingDoctor varchar(153) COLLATE TSQL,
    DischargedBy varchar(10) COLLATE TSQL,
    -- The workstation that staged the row (HOST_NAME()): each prints its own list.
    HostName varchar(128) COLLATE TSQL
);
CREATE INDEX station.ix_tbNurseDischargeList_StationID ON tbNurseDischargeList (StationID, ReportDate);

-- Heart-station results (FormType: report form letter, empty for a package,
-- whose member exams carry PackageRequestNum).
CREATE TABLE station.tbNurseHSResult (
    RequestNum varchar(20) COLLATE TSQL NOT NULL,
    IDNum varchar(15) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    ExamID varchar(20) COLLATE TSQL,
    ExamName varchar(255) COLLATE TSQL,
    TransDate datetime,
    ResultDate datetime,
    FormType varchar(5) COLLATE TSQL,
    PackageRequestNum varchar(20) COLLATE TSQL,
    AttendingDoctor varchar(100) COLLATE TSQL,
    Cardiologist varchar(100) COLLATE TSQL,
    ResidentID varchar(10) COLLATE TSQL,
    rhythm varchar(100) COLLATE TSQL,
    atrial varchar(50) COLLATE TSQL,
    ventric varchar(50) COLLATE TSQL,
    pwave varchar(100) COLLATE TSQL,
    pr_inter varchar(50) COLLATE TSQL,
    qrs varchar(50) COLLATE TSQL,
    st_seg varchar(100) COLLATE TSQL,
    twave varchar(100) COLLATE TSQL,
    qt_inter varchar(50) COLLATE TSQL,
    interpret "varchar(max)" COLLATE TSQL,
    ExamTime datetime,
    bp varchar(20) COLLATE TSQL,
    WT varchar(20) COLLATE TSQL,
    Height varchar(20) COLLATE TSQL,
    result "varchar(max)" COLLATE TSQL,
    -- The examination's measurements, one "label: value" a line.
    Measurements "varchar(max)" COLLATE TSQL
);
CREATE INDEX station.ix_tbNurseHSResult_IDNum ON tbNurseHSResult (IDNum);
CREATE INDEX station.ix_tbNurseHSResult_RequestNum ON tbNurseHSResult (RequestNum);
CREATE INDEX station.ix_tbNurseHSResult_Package ON tbNurseHSResult (PackageRequestNum);

-- An ECG or pulmonary-function result staged for its printed report.
CREATE TABLE station.tbNurseECGReport (
    LineID INTEGER PRIMARY KEY,
    rhythm varchar(100) COLLATE TSQL,
    atrial varchar(50) COLLATE TSQL,
    ventric varchar(50) COLLATE TSQL,
    pwave varchar(100) COLLATE TSQL,
    pr_inter varchar(50) COLLATE TSQL,
    qrs varchar(50) COLLATE TSQL,
    st_seg varchar(100) COLLATE TSQL,
    twave varchar(100) COLLATE TSQL,
    qt_inter varchar(50) COLLATE TSQL,
    interpret "varchar(max)" COLLATE TSQL,
    PatientName varchar(200) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL,
    Age varchar(20) COLLATE TSQL,
    ResultDate varchar(30) COLLATE TSQL,
    ExamTime varchar(30) COLLATE TSQL,
    RoomID varchar(10) COLLATE TSQL,
    AttendingDoctor varchar(200) COLLATE TSQL,
    Cardiologist varchar(200) COLLATE TSQL,
    ResidentID varchar(20) COLLATE TSQL,
    bp varchar(30) COLLATE TSQL,
    WT varchar(30) COLLATE TSQL
);
CREATE TABLE station.tbNursePulmoReport (
    LineID INTEGER PRIMARY KEY,
    PatientName varchar(200) COLLATE TSQL,
    Age varchar(20) COLLATE TSQL,
    Other varchar(100) COLLATE TSQL,
    RoomID varchar(10) COLLATE TSQL,
    Sex varchar(10) COLLATE TSQL,
    AttendingDoctor varchar(200) COLLATE TSQL,
    TransTime varchar(30) COLLATE TSQL,
    Height varchar(30) COLLATE TSQL,
    ResultDate varchar(30) COLLATE TSQL,
    result "varchar(max)" COLLATE TSQL,
    Cardiologist varchar(200) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL
);

-- Rehabilitation (physical therapy) results.
CREATE TABLE station.tbNursePTResult (
    RefNum varchar(20) COLLATE TSQL,
    RequestNum varchar(20) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL,
    ExamName varchar(255) COLLATE TSQL,
    ResultDate datetime,
    result "varchar(max)" COLLATE TSQL,
    InitialEvaluation "varchar(max)" COLLATE TSQL,
    Endorsement "varchar(max)" COLLATE TSQL
);
CREATE INDEX station.ix_tbNursePTResult_IDNum ON tbNursePTResult (IDNum);

-- Nuclear-medicine results.
CREATE TABLE station.tbNurseNuclearResult (
    TransNum varchar(20) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL,
    ExamName varchar(255) COLLATE TSQL,
    TransDate datetime,
    ResultDate datetime,
    DrLastName varchar(50) COLLATE TSQL,
    DrFirstName varchar(50) COLLATE TSQL,
    DrMiddleName varchar(50) COLLATE TSQL,
    Interpretation "varchar(max)" COLLATE TSQL
);
CREATE INDEX station.ix_tbNurseNuclearResult_IDNum ON tbNurseNuclearResult (IDNum);

-- Pulmonary results.
CREATE TABLE station.tbNursePulmoResult (
    TransNum varchar(20) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL,
    ExamName varchar(255) COLLATE TSQL,
    TransDate datetime,
    ResultDate datetime,
    DrLastName varchar(50) COLLATE TSQL,
    DrFirstName varchar(50) COLLATE TSQL,
    DrMiddleName varchar(50) COLLATE TSQL,
    Interpretation "varchar(max)" COLLATE TSQL
);
CREATE INDEX station.ix_tbNursePulmoResult_IDNum ON tbNursePulmoResult (IDNum);

-- Neurology results (Section A = EEG).
CREATE TABLE station.tbNurseNeuroResult (
    IDNum varchar(15) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    Code varchar(20) COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    RequestDate datetime,
    ChargeSlip varchar(20) COLLATE TSQL,
    RequestNum varchar(20) COLLATE TSQL,
    Section varchar(5) COLLATE TSQL,
    FileNumber varchar(20) COLLATE TSQL,
    Result "varchar(max)" COLLATE TSQL,
    -- The nerve-conduction and needle-electromyography readings of an EMG/NCV
    -- study, one "label: value" a line.
    NCVData "varchar(max)" COLLATE TSQL,
    EMGData "varchar(max)" COLLATE TSQL,
    -- Who read the study and signs its result sheet.
    Neurologist varchar(200) COLLATE TSQL
);
CREATE INDEX station.ix_tbNurseNeuroResult_IDNum ON tbNurseNeuroResult (IDNum);
CREATE INDEX station.ix_tbNurseNeuroResult_FileNumber ON tbNurseNeuroResult (FileNumber);

-- The employees whom the user component lets into the user-rights window.
CREATE TABLE station.tbNurseRightsAdministrators (
    EmployeeID varchar(10) COLLATE TSQL NOT NULL PRIMARY KEY
);
