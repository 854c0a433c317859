-- HEMODIALYSIS: dialyzers and the ward hemodialysis requests.

CREATE TABLE hemodialysis.tbHemoDialyzer (
    DialyzerID    varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description   varchar(100) COLLATE TSQL
);
CREATE INDEX hemodialysis.ix_tbHemoDialyzer_Description ON tbHemoDialyzer (Description);

-- recordstatus blank = pending, anything else = revoked or done.
CREATE TABLE hemodialysis.tbHemo_Communication (
    RequestKey    INTEGER PRIMARY KEY,
    HospNum       varchar(15)  COLLATE TSQL,
    idnum         varchar(15)  COLLATE TSQL NOT NULL,
    Transdate     datetime     NOT NULL,
    Ward          varchar(10)  COLLATE TSQL,
    RoomID        varchar(10)  COLLATE TSQL,
    PayOrService  varchar(1)   COLLATE TSQL,
    ScheduleDate  datetime,
    Duration      varchar(20)  COLLATE TSQL,
    AccessType    varchar(2)   COLLATE TSQL,
    DialyzerID    varchar(10)  COLLATE TSQL,
    ConsultantID  varchar(10)  COLLATE TSQL,
    ResidentID    varchar(10)  COLLATE TSQL,
    Diagnosis     "varchar(max)" COLLATE TSQL,
    Dialysate     varchar(2)   COLLATE TSQL,
    Heparin       varchar(100) COLLATE TSQL,
    Others        "varchar(max)" COLLATE TSQL,
    PSText        "varchar(max)" COLLATE TSQL,
    ChargeType    varchar(1)   COLLATE TSQL,
    PatientType   char(1)      COLLATE TSQL,
    recordstatus  char(1)      COLLATE TSQL,
    RevokeDate    datetime
);
CREATE INDEX hemodialysis.ix_tbHemo_Communication_idnum ON tbHemo_Communication (idnum);
CREATE INDEX hemodialysis.ix_tbHemo_Communication_Ward ON tbHemo_Communication (Ward, recordstatus);
