-- BUILD_FILE: the master files (exam catalogues, revenue codes, doctors and their
-- fees, diets, companies, packages, ICD-10 codes).
-- Every exam catalogue carries a name column, eight prices by rate class, Status (A = active)
-- and Common (Y = shown on the request tab), the code-search component and the STATION
-- catalogue views read them.

CREATE TABLE build_file.tbCoLabExam (
    LabexamID     varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    LabExam       varchar(100) COLLATE TSQL,
    SectionCode   varchar(3)   COLLATE TSQL,
    stat          char(1)      COLLATE TSQL,
    Isprocedure   bit,
    Openquantity  bit,
    MaxQty        int,
    IsProfile     bit NOT NULL DEFAULT 0,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

CREATE TABLE build_file.tbCoXrayExam (
    XrayexamID    varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    XrayExam      varchar(100) COLLATE TSQL,
    Isprocedure   bit,
    Openquantity  bit,
    MaxQty        int,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

-- FormType picks the layout of the ultrasound result (read with the result rows).
CREATE TABLE build_file.tbCoUltraExam (
    UltraexamID   varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    UltraExam     varchar(100) COLLATE TSQL,
    Isprocedure   bit,
    Openquantity  bit,
    MaxQty        int,
    FormType      char(1)      COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

CREATE TABLE build_file.tbCoCTExam (
    CtExamID      varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    CTExam        varchar(100) COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

-- Heart station: FormType is the result form letter (A to M, N and T have no form).
CREATE TABLE build_file.tbCoHSExam (
    HSExamID      varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    HSExam        varchar(100) COLLATE TSQL,
    FormType      char(1)      COLLATE TSQL,
    IsPackage     bit NOT NULL DEFAULT 0,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

CREATE TABLE build_file.tbCoNucExam (
    NucExamID     varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    NuclearExam   varchar(100) COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

CREATE TABLE build_file.tbCoPTExam (
    PTExamID      varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    PTExam        varchar(100) COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

-- Respiratory therapy / pulmonary function (department "PA").
CREATE TABLE build_file.tbCoRTSExam (
    RTSExamID     varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    RTSExam       varchar(100) COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

-- Audiometry ("AU") and neurology ("NE") have catalogues of their own, shaped like the others.
CREATE TABLE build_file.tbCoAudioExam (
    AudioExamID   varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    AudioExam     varchar(100) COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

-- Section A = EEG, B = EMG/NCV (the neurology result forms).
CREATE TABLE build_file.tbCoNeuroExam (
    NeuroExamID   varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    NeuroExam     varchar(100) COLLATE TSQL,
    Section       char(1)      COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL,
    Common        char(1)      COLLATE TSQL
);

-- Laboratory sections, specimens, the specimens each exam accepts, and profile members.
CREATE TABLE build_file.tbCoLabSection (
    SectionCode   varchar(3)   COLLATE TSQL NOT NULL PRIMARY KEY,
    Section       varchar(100) COLLATE TSQL NOT NULL
);

CREATE TABLE build_file.tbCoLabSpecimen (
    SpecimenID    varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Specimen      varchar(100) COLLATE TSQL NOT NULL
);

CREATE TABLE build_file.tbCoLabExamSpecimen (
    LabexamID     varchar(10)  COLLATE TSQL NOT NULL,
    SpecimenID    varchar(10)  COLLATE TSQL NOT NULL,
    PRIMARY KEY (LabexamID, SpecimenID)
);

CREATE TABLE build_file.tbCoLabProfile (
    ProfileID     varchar(10)  COLLATE TSQL NOT NULL,
    MemberExamID  varchar(10)  COLLATE TSQL NOT NULL,
    PRIMARY KEY (ProfileID, MemberExamID)
);

-- Normal values printed beside laboratory results.
CREATE TABLE build_file.tbCoLabNormalValue (
    LabexamID     varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    NormalValue   varchar(100) COLLATE TSQL,
    Unit          varchar(20)  COLLATE TSQL
);

CREATE TABLE build_file.tbExecPackageCode (
    PackageID     varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description   varchar(100) COLLATE TSQL
);

CREATE TABLE build_file.tbCoADmPackage (
    PackageID     varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Package       varchar(100) COLLATE TSQL,
    Amount        money
);

-- Companies (guarantors). Joined to the patient tables with unqualified HospNum, Idnum and
-- AccountNumII in the select list: those names must not exist here.
CREATE TABLE build_file.TBCOCOMPANY (
    ACCOUNTNUM    varchar(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    COMPANY       varchar(100) COLLATE TSQL,
    CompanyAddress varchar(255) COLLATE TSQL,
    ContactPerson varchar(100) COLLATE TSQL,
    TelNo         varchar(30)  COLLATE TSQL,
    CompanyType   char(1)      COLLATE TSQL,
    Status        char(1)      COLLATE TSQL
);

CREATE TABLE build_file.tbCoDiet (
    DietID        varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Diet          varchar(100) COLLATE TSQL,
    Remarks       varchar(255) COLLATE TSQL
);

-- Doctors, RateA..RateH are the professional fee by rate class.
CREATE TABLE build_file.tbCoDoctor (
    DoctorID      varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Lastname      varchar(50)  COLLATE TSQL,
    Firstname     varchar(50)  COLLATE TSQL,
    Middlename    varchar(50)  COLLATE TSQL,
    Specialization varchar(100) COLLATE TSQL,
    LicenseNo     varchar(20)  COLLATE TSQL,
    PHICAccreditation varchar(20) COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL
);
CREATE INDEX build_file.ix_tbCoDoctor_Name ON tbCoDoctor (Lastname, Firstname);

CREATE TABLE build_file.tbCoDoctorBill (
    DoctorBillID  INTEGER PRIMARY KEY,
    DoctorID      varchar(10)  COLLATE TSQL NOT NULL,
    Description   varchar(100) COLLATE TSQL,
    Amount        money,
    Status        int
);
CREATE INDEX build_file.ix_tbCoDoctorBill_DoctorID ON tbCoDoctorBill (DoctorID);

-- Revenue (department) codes. A non-empty LocationID marks a stock department.
-- IsOtherDepartment lists the department under "Other Departments" of the request tab.
CREATE TABLE build_file.tbCoRevenueCode (
    RevenueID     varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Revenue       varchar(100) COLLATE TSQL,
    LocationID    varchar(10)  COLLATE TSQL,
    IsOtherDepartment bit NOT NULL DEFAULT 0,
    SortOrder     int
);

-- Other revenue items (services, oxygen, OR procedures). Joined to the oxygen readings with
-- unqualified TankNum and TransDate: those names must not exist here.
CREATE TABLE build_file.tbCoOtherRevenue (
    OtherRevenueID varchar(20) COLLATE TSQL NOT NULL PRIMARY KEY,
    OtherRevenue  varchar(100) COLLATE TSQL,
    OtherSectionID varchar(10) COLLATE TSQL,
    IsOpenCLose   char(1)      COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money,
    RateE money, RateF money, RateG money, RateH money,
    Status        char(1)      COLLATE TSQL
);
CREATE INDEX build_file.ix_tbCoOtherRevenue_Section ON tbCoOtherRevenue (OtherSectionID, OtherRevenue);

CREATE TABLE build_file.tbicddiagmain (
    code          varchar(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description   varchar(500) COLLATE TSQL
);

-- Stations (wards), for the station pick list.
CREATE TABLE build_file.tbCoStation (
    StationID     varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Station       varchar(100) COLLATE TSQL NOT NULL,
    RevenueID     varchar(10)  COLLATE TSQL,
    Status        char(1)      COLLATE TSQL
);

-- Dosage instructions, for the dosage pick list.
CREATE TABLE build_file.tbCoDosage (
    DosageID      varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Dosage        varchar(100) COLLATE TSQL NOT NULL,
    Frequency     int
);
