-- RADIOLOGY: X-ray, CT and ultrasound results, the result-print staging table and the
-- insurer-plan class of admissions.
-- A result row carries what the nursing station shows and prints: the interpretation (RTF),
-- the radiologists and the numbers of the film, Verified marks it released to the ward;
-- TransDate is when the examination was done, RadCode the reading radiologist (tbRadiologist).

CREATE TABLE radiology.tbXRResult (
    ResultID      INTEGER PRIMARY KEY,
    Requestnum    varchar(20)  COLLATE TSQL NOT NULL,
    IDNum         varchar(15)  COLLATE TSQL,
    HospNum       varchar(15)  COLLATE TSQL,
    ItemCode      varchar(10)  COLLATE TSQL,
    RefNum        varchar(20)  COLLATE TSQL,
    XrayNum       varchar(20)  COLLATE TSQL,
    Interpretation "varchar(max)" COLLATE TSQL,
    TelNum        varchar(30)  COLLATE TSQL,
    ControlNum    varchar(20)  COLLATE TSQL,
    Radiologist   varchar(100) COLLATE TSQL,
    Radiologist2  varchar(100) COLLATE TSQL,
    Radiologist3  varchar(100) COLLATE TSQL,
    Radiologist4  varchar(100) COLLATE TSQL,
    RadCode       varchar(10)  COLLATE TSQL,
    Remarks       "varchar(max)" COLLATE TSQL,
    ResultDate    datetime,
    Verified      bit,
    StationID     varchar(10)  COLLATE TSQL,
    TransDate     datetime
);
CREATE INDEX radiology.ix_tbXRResult_Requestnum ON tbXRResult (Requestnum);
CREATE INDEX radiology.ix_tbXRResult_IDNum ON tbXRResult (IDNum);
CREATE INDEX radiology.ix_tbXRResult_HospNum ON tbXRResult (HospNum);

CREATE TABLE radiology.tbCTResult (
    ResultID      INTEGER PRIMARY KEY,
    Requestnum    varchar(20)  COLLATE TSQL NOT NULL,
    IDNum         varchar(15)  COLLATE TSQL,
    HospNum       varchar(15)  COLLATE TSQL,
    ItemCode      varchar(10)  COLLATE TSQL,
    RefNum        varchar(20)  COLLATE TSQL,
    XrayNum       varchar(20)  COLLATE TSQL,
    Interpretation "varchar(max)" COLLATE TSQL,
    TelNum        varchar(30)  COLLATE TSQL,
    ControlNum    varchar(20)  COLLATE TSQL,
    Radiologist   varchar(100) COLLATE TSQL,
    Radiologist2  varchar(100) COLLATE TSQL,
    Radiologist3  varchar(100) COLLATE TSQL,
    Radiologist4  varchar(100) COLLATE TSQL,
    RadCode       varchar(10)  COLLATE TSQL,
    Remarks       "varchar(max)" COLLATE TSQL,
    ResultDate    datetime,
    Verified      bit,
    StationID     varchar(10)  COLLATE TSQL,
    TransDate     datetime
);
CREATE INDEX radiology.ix_tbCTResult_Requestnum ON tbCTResult (Requestnum);
CREATE INDEX radiology.ix_tbCTResult_IDNum ON tbCTResult (IDNum);
CREATE INDEX radiology.ix_tbCTResult_HospNum ON tbCTResult (HospNum);

-- ItemCode joins the ultrasound catalogue (its FormType).
CREATE TABLE radiology.tbUlResult (
    ResultID      INTEGER PRIMARY KEY,
    Requestnum    varchar(20)  COLLATE TSQL NOT NULL,
    IDNum         varchar(15)  COLLATE TSQL,
    HospNum       varchar(15)  COLLATE TSQL,
    ItemCode      varchar(10)  COLLATE TSQL,
    RefNum        varchar(20)  COLLATE TSQL,
    XrayNum       varchar(20)  COLLATE TSQL,
    Interpretation "varchar(max)" COLLATE TSQL,
    TelNum        varchar(30)  COLLATE TSQL,
    ControlNum    varchar(20)  COLLATE TSQL,
    Radiologist   varchar(100) COLLATE TSQL,
    Radiologist2  varchar(100) COLLATE TSQL,
    Radiologist3  varchar(100) COLLATE TSQL,
    Radiologist4  varchar(100) COLLATE TSQL,
    RadCode       varchar(10)  COLLATE TSQL,
    Remarks       "varchar(max)" COLLATE TSQL,
    ResultDate    datetime,
    Verified      bit,
    StationID     varchar(10)  COLLATE TSQL,
    TransDate     datetime
);
CREATE INDEX radiology.ix_tbUlResult_Requestnum ON tbUlResult (Requestnum);
CREATE INDEX radiology.ix_tbUlResult_IDNum ON tbUlResult (IDNum);
CREATE INDEX radiology.ix_tbUlResult_HospNum ON tbUlResult (HospNum);

-- Print staging of the result report, one row per printed result, keyed by user and admission.
CREATE TABLE radiology.tbRadioResult (
    LineID        INTEGER PRIMARY KEY,
    PatientName   varchar(200) COLLATE TSQL,
    HospNum       varchar(15)  COLLATE TSQL,
    AttendingDoctor varchar(200) COLLATE TSQL,
    ExamName      varchar(200) COLLATE TSQL,
    CivilStatus   varchar(20)  COLLATE TSQL,
    Age           varchar(20)  COLLATE TSQL,
    Sex           varchar(10)  COLLATE TSQL,
    AdmNum        varchar(15)  COLLATE TSQL,
    XrayNum       varchar(20)  COLLATE TSQL,
    Room          varchar(10)  COLLATE TSQL,
    TransDate     datetime,
    Interpretation "varchar(max)" COLLATE TSQL,
    Radiologist   varchar(100) COLLATE TSQL,
    Address       varchar(255) COLLATE TSQL,
    TelNum        varchar(30)  COLLATE TSQL,
    XrayNum2      varchar(20)  COLLATE TSQL,
    ControlNum    varchar(20)  COLLATE TSQL,
    UserID        varchar(10)  COLLATE TSQL,
    Radiologist2  varchar(100) COLLATE TSQL,
    Remarks       "varchar(max)" COLLATE TSQL,
    Blank         varchar(10)  COLLATE TSQL,
    RadCode       varchar(10)  COLLATE TSQL,
    Radiologist3  varchar(100) COLLATE TSQL,
    Radiologist4  varchar(100) COLLATE TSQL
);
CREATE INDEX radiology.ix_tbRadioResult_User ON tbRadioResult (UserID, AdmNum);

-- Class P = the admission is covered by an insurer plan (HMO).
CREATE TABLE radiology.tbRadPatientClass (
    IDNum         varchar(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Class         char(1)      COLLATE TSQL NOT NULL
);

-- The radiologists and sonologists who read the results, by their code.
CREATE TABLE radiology.tbRadiologist (
    RadCode       varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Lastname      varchar(50)  COLLATE TSQL,
    Firstname     varchar(50)  COLLATE TSQL,
    Middlename    varchar(50)  COLLATE TSQL
);
