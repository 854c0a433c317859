-- PATIENT_DATA: patients, admissions, out-patient visits, histories and the
-- hospital-wide settings. Declared types are SQL Server type names; every text
-- column uses the TSQL collation. Datetimes are canonical text.

-- Hospital-wide settings: only the first row is read.
CREATE TABLE patient_data.tbHospitalInfo (
    Company varchar(100) COLLATE TSQL,
    Address1 varchar(200) COLLATE TSQL,
    PhoneNum varchar(50) COLLATE TSQL,
    MTSServerName varchar(50) COLLATE TSQL,
    clientname varchar(10) COLLATE TSQL,
    Bygeneric bit,
    IsNursePrint bit,
    IsLBDirectCharging bit,
    IsXRDirectCharging bit,
    IsUSDirectCharging bit,
    IsCTDirectCharging bit,
    IsHSDirectCharging bit,
    IsShowAmount bit,
    IsPrintChargeSlip bit,
    IsCutoffClearance bit,
    CutoffClearanceTime datetime,
    IsValidateRoomTransfer bit,
    IsAllowRoomTransferWithPendingRequest bit,
    IsAllowCCUPostChargesIfCashBasis bit,
    IsAllowSupervisorCodeForCancellationOfCharges bit,
    IsAllowPostReturnMedicinesInCCU bit,
    IsAllowClinicalAssessmentWithoutValidation bit,
    IsAllowEntryOfReasonForCancellation bit,
    IsAllowByPassClinicalDepartmentCashBasis bit,
    PSIOxygenComputationType smallint,
    isallowopenclosetank bit,
    isstat bit,
    CashStatRate float,
    AllowZeroOnHand bit,
    isListCost bit,
    MultipleDxNurseCaseRate bit,
    UseICDNurseDischarge bit,
    isClearFinalDiag bit,
    RequireCaseRateTag bit,
    RequireNurseMedicalFee bit,
    IsAutoSavingOfDischargeOrderDateTime bit,
    EnableSaveButtonDischargeOrder bit,
    IsAllowBillingCheckListEntry bit,
    NurseNoPreprinted bit,
    PHQtyBaseFrequency bit,
    isCompanyPrice bit,
    HighAlert bit,
    blnRequireRadioReason bit,
    OPDPAssword varchar(50) COLLATE TSQL
);

-- In-patient admissions. A guarantor query names HospNum, Idnum and
-- AccountNumII unqualified in a join with BUILD_FILE..TBCOCOMPANY.
-- BillingDate not Null: the account is closed. HowAdmitted: manner of
-- admission as shown. isSpecial: 0 ordinary, 1 or 9 special.
CREATE TABLE patient_data.tbPatient (
    IDNum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    HospNum varchar(15) COLLATE TSQL NOT NULL,
    AccountNum varchar(15) COLLATE TSQL,
    AccountNumII varchar(15) COLLATE TSQL,
    AdmissionDate datetime,
    DischargeDate datetime,
    BillingDate datetime,
    RoomID varchar(10) COLLATE TSQL,
    RoomRate money,
    StationID varchar(10) COLLATE TSQL,
    HowAdmitted varchar(50) COLLATE TSQL,
    AttendingDr1 varchar(10) COLLATE TSQL,
    AttendingDr2 varchar(10) COLLATE TSQL,
    AttendingDr5 varchar(10) COLLATE TSQL,
    AttendingDr6 varchar(10) COLLATE TSQL,
    AttendingDr7 varchar(10) COLLATE TSQL,
    AdmittingDr varchar(10) COLLATE TSQL,
    ReferringDr varchar(10) COLLATE TSQL,
    PharmaSeniorDiscounted bit,
    LateCharges bit,
    isSpecial int,
    IsReceivableUpdate bit,
    DischargeResult varchar(50) COLLATE TSQL,
    DischargeDisposition varchar(50) COLLATE TSQL,
    DischargedBy varchar(10) COLLATE TSQL
);
-- With the stay's dates: the patient list and the receivables search find a
-- patient's stays from this index alone.
CREATE INDEX patient_data.ix_tbPatient_HospNum ON tbPatient (HospNum, IDNum, AdmissionDate, DischargeDate, BillingDate);
CREATE INDEX patient_data.ix_tbPatient_Station ON tbPatient (StationID, DischargeDate);
CREATE INDEX patient_data.ix_tbPatient_AdmissionDate ON tbPatient (AdmissionDate);
CREATE INDEX patient_data.ix_tbPatient_DischargeDate ON tbPatient (DischargeDate);

-- In-patient stay details. Must have no column named Status (a join with
-- STATION..tbOpenCloseTank selects Status unqualified) nor Package (selected
-- beside A.* from the package catalogue). Okey* flags: the department may
-- charge the admission (Null/0: cash basis for it).
CREATE TABLE patient_data.tbPatient2 (
    IDNum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    transplantID char(1) COLLATE TSQL,
    dialysisID char(1) COLLATE TSQL,
    VIP bit,
    PackageId varchar(10) COLLATE TSQL,
    OkeyCU bit,
    okeymri bit,
    okeymammo bit,
    PatientsMed bit,
    DietID varchar(10) COLLATE TSQL,
    DietRemarks varchar(255) COLLATE TSQL,
    patientclass char(1) COLLATE TSQL,
    AdmissiontypeID int,
    OkeyLab bit,
    OkeyXray bit,
    OkeyUltra bit,
    OkeyCT bit,
    OkeyHS bit,
    OkeyNU bit,
    OkeyPT bit,
    OkeyRTS bit,
    OkeyAU bit,
    OkeyPH bit,
    OkeyCS bit
);

-- Out-patient visits (numbers end in B). RateType: price letter of the visit.
-- Like tbPatient2, no column named Package.
CREATE TABLE patient_data.tbOutPatient (
    IDnum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    HospNum varchar(15) COLLATE TSQL,
    AccountNum varchar(15) COLLATE TSQL,
    AdmissionDate datetime,
    DischargeDate datetime,
    BillingDate datetime,
    StationID varchar(10) COLLATE TSQL,
    AttendingDr1 varchar(10) COLLATE TSQL,
    AttendingDr3 varchar(10) COLLATE TSQL,
    PackageID varchar(10) COLLATE TSQL,
    LateCharges bit,
    RateType char(1) COLLATE TSQL,
    isSpecial int,
    OkeyCU bit,
    IsReceivableUpdate bit
);
CREATE INDEX patient_data.ix_tbOutPatient_HospNum ON tbOutPatient (HospNum, IDnum, AdmissionDate, DischargeDate, BillingDate,
    OkeyCU);
CREATE INDEX patient_data.ix_tbOutPatient_AdmissionDate ON tbOutPatient (AdmissionDate);
-- The unit's patient list: the visits still at a station.
CREATE INDEX patient_data.ix_tbOutPatient_Station ON tbOutPatient (StationID, DischargeDate);
CREATE INDEX patient_data.ix_tbOutPatient_DischargeDate ON tbOutPatient (DischargeDate);

CREATE TABLE patient_data.tbMaster2 (
    Hospnum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    Philhealth varchar(5) COLLATE TSQL
);

CREATE TABLE patient_data.tbMasterAllergies (
    Hospnum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    AllergyID1 varchar(5) COLLATE TSQL,
    AllergyID2 varchar(5) COLLATE TSQL,
    AllergyID3 varchar(5) COLLATE TSQL,
    AllergyID4 varchar(5) COLLATE TSQL,
    AllergyID5 varchar(5) COLLATE TSQL,
    Others varchar(255) COLLATE TSQL
);

-- Clinical history of an admission.
CREATE TABLE patient_data.tbPatientHistory (
    IDNum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    Precautions "varchar(max)" COLLATE TSQL,
    ADMDiagnosis "varchar(max)" COLLATE TSQL,
    ChiefComplaint "varchar(max)" COLLATE TSQL,
    BriefHistory "varchar(max)" COLLATE TSQL,
    PhysicalExamination "varchar(max)" COLLATE TSQL,
    FinalDiagnosis "varchar(max)" COLLATE TSQL,
    AdmittingImpression "varchar(max)" COLLATE TSQL,
    procedures "varchar(max)" COLLATE TSQL,
    Height varchar(20) COLLATE TSQL,
    Weight varchar(20) COLLATE TSQL
);

CREATE TABLE patient_data.tbOutpatientHistory (
    IDNum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    Precautions "varchar(max)" COLLATE TSQL,
    ChiefComplaint "varchar(max)" COLLATE TSQL,
    Diagnosis1 "varchar(max)" COLLATE TSQL
);

-- Room-transfer requests. RecordStatus: Null/'' pending, C confirmed, R revoked.
CREATE TABLE patient_data.tbRoom_Transfer_Communication (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    HospNum varchar(15) COLLATE TSQL,
    RecordStatus char(1) COLLATE TSQL,
    OriginalRoomID varchar(10) COLLATE TSQL,
    DestinationRoomID varchar(10) COLLATE TSQL,
    RoomRate money,
    FromStation varchar(10) COLLATE TSQL,
    ToStation varchar(10) COLLATE TSQL,
    RequestDate datetime,
    RequestedBy varchar(10) COLLATE TSQL,
    TransferType varchar(5) COLLATE TSQL,
    ProcessedBy varchar(10) COLLATE TSQL,
    ProcessDate datetime
);
CREATE INDEX patient_data.ix_tbRoom_Transfer_Communication_IDNum ON tbRoom_Transfer_Communication (IDNum, RecordStatus);
CREATE INDEX patient_data.ix_tbRoom_Transfer_Communication_ToStation ON tbRoom_Transfer_Communication (ToStation, RecordStatus);
CREATE INDEX patient_data.ix_tbRoom_Transfer_Communication_FromStation ON tbRoom_Transfer_Communication (FromStation, RecordStatus);

-- Final diagnoses of an admission.
CREATE TABLE patient_data.TBPATIENTDIAGNOSIS (
    IDNUM varchar(15) COLLATE TSQL NOT NULL,
    DIAGNOSISID varchar(20) COLLATE TSQL,
    ORDERNUMBER int NOT NULL,
    PRIMARYDIAGNOSIS char(1) COLLATE TSQL,
    PRIMARY KEY (IDNUM, ORDERNUMBER)
);

-- ---------------------------------------------------------------------------
-- Tables no client statement names: the data behind the patient component
-- and the procedures.
-- ---------------------------------------------------------------------------

-- Patient master. CivilStatus as shown (SINGLE, MARRIED, ...); Sex M/F.
CREATE TABLE patient_data.tbMaster (
    HospNum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    LastName varchar(50) COLLATE TSQL,
    FirstName varchar(50) COLLATE TSQL,
    MiddleName varchar(50) COLLATE TSQL,
    Sex char(1) COLLATE TSQL,
    BirthDate datetime,
    CivilStatus varchar(20) COLLATE TSQL,
    Address varchar(255) COLLATE TSQL,
    City varchar(100) COLLATE TSQL,
    TelNum varchar(50) COLLATE TSQL,
    BloodType varchar(5) COLLATE TSQL,
    Religion varchar(50) COLLATE TSQL,
    Nationality varchar(50) COLLATE TSQL,
    Father varchar(100) COLLATE TSQL,
    Mother varchar(100) COLLATE TSQL,
    Spouse varchar(100) COLLATE TSQL,
    SeniorCitizen bit,
    SeniorCitizenID varchar(20) COLLATE TSQL,
    BirthPlace varchar(100) COLLATE TSQL
);
-- The name searches: a typed prefix of the last name is a range of this index
-- under the column's collation (case and trailing blanks ignored), and the
-- index holds the hospital numbers the searches go on with.
CREATE INDEX patient_data.ix_tbMaster_LastName ON tbMaster (LastName, FirstName, MiddleName, HospNum);

-- Room master. Accommodation: description of the room's accommodation.
CREATE TABLE patient_data.tbRoom (
    RoomID varchar(10) COLLATE TSQL NOT NULL PRIMARY KEY,
    StationID varchar(10) COLLATE TSQL,
    RoomClassID char(1) COLLATE TSQL,
    RoomRate money,
    Accommodation varchar(100) COLLATE TSQL,
    Beds int,
    Status char(1) COLLATE TSQL
);
CREATE INDEX patient_data.ix_tbRoom_StationID ON tbRoom (StationID);

-- Room history of an admission; DateTo Null = the current stay.
CREATE TABLE patient_data.tbRoomStay (
    StayID INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    RoomID varchar(10) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    RoomRate money,
    DateFrom datetime,
    DateTo datetime,
    UserID varchar(10) COLLATE TSQL
);
CREATE INDEX patient_data.ix_tbRoomStay_IDNum ON tbRoomStay (IDNum, DateFrom);

-- Diet orders.
CREATE TABLE patient_data.tbDietOrder (
    OrderID INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL NOT NULL,
    HospNum varchar(15) COLLATE TSQL,
    DietID varchar(10) COLLATE TSQL,
    OrderDate datetime,
    Remarks varchar(255) COLLATE TSQL,
    UserName varchar(100) COLLATE TSQL,
    ExtraMeal char(1) COLLATE TSQL,
    TransDate datetime
);
CREATE INDEX patient_data.ix_tbDietOrder_IDNum ON tbDietOrder (IDNum, OrderDate);

-- Census staging for the census report.
CREATE TABLE patient_data.tbCensusByStation (
    StationID varchar(10) COLLATE TSQL,
    CensusDate datetime,
    Category varchar(20) COLLATE TSQL,
    IDNum varchar(15) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    -- "Last, First Middle": three names of up to 50 characters and their two separators.
    PatientName varchar(153) COLLATE TSQL,
    RoomID varchar(10) COLLATE TSQL,
    AdmissionDate datetime,
    DischargeDate datetime,
    AttendingDoctor varchar(153) COLLATE TSQL,
    -- The workstation that staged the row (HOST_NAME()): each prints its own census.
    HostName varchar(128) COLLATE TSQL
);
CREATE INDEX patient_data.ix_tbCensusByStation_StationID ON tbCensusByStation (StationID, CensusDate);
