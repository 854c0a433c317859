-- SCHEDULE: operating-room schedule: day settings, rooms, confirmed operations and the
-- wards OR requests.

-- Day settings of the schedule control, only the first row is read.
CREATE TABLE schedule.tbORApplication (
    StartTime     datetime,
    DayLength     int,
    ScheduleIncrement int
);

CREATE TABLE schedule.tbORRoom (
    RoomID        varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    RoomName      varchar(50)  COLLATE TSQL NOT NULL
);

CREATE TABLE schedule.tbORCategory (
    CategoryID    varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    CategoryName  varchar(50)  COLLATE TSQL NOT NULL
);

-- Confirmed operations, Length in minutes.
CREATE TABLE schedule.tbORSchedule (
    ScheduleID    INTEGER PRIMARY KEY,
    RoomID        varchar(10)  COLLATE TSQL NOT NULL,
    StartTime     datetime     NOT NULL,
    Length        int          NOT NULL,
    Description   "varchar(max)" COLLATE TSQL,
    CategoryID    varchar(10)  COLLATE TSQL,
    IDNum         varchar(15)  COLLATE TSQL,
    HospNum       varchar(15)  COLLATE TSQL
);
CREATE INDEX schedule.ix_tbORSchedule_StartTime ON tbORSchedule (StartTime);

-- Requests sent by the wards, Status Pending, Confirmed or Revoked.
CREATE TABLE schedule.tbORRequest (
    RequestID     INTEGER PRIMARY KEY,
    ScheduleDate  datetime,
    Details       "varchar(max)" COLLATE TSQL,
    ScheduleEnd   datetime,
    IDNum         varchar(15)  COLLATE TSQL NOT NULL,
    RequestedBy   varchar(10)  COLLATE TSQL,
    ProcedureID   varchar(20)  COLLATE TSQL,
    SurgeonID     varchar(10)  COLLATE TSQL,
    AnesthesiologistID varchar(10) COLLATE TSQL,
    HospNum       varchar(15)  COLLATE TSQL,
    StationID     varchar(10)  COLLATE TSQL,
    Remarks       "varchar(max)" COLLATE TSQL,
    RequestDate   datetime,
    Status        varchar(20)  COLLATE TSQL NOT NULL DEFAULT 'Pending',
    RevokedBy     varchar(10)  COLLATE TSQL,
    RevokeDate    datetime
);
CREATE INDEX schedule.ix_tbORRequest_Station ON tbORRequest (StationID, Status);
CREATE INDEX schedule.ix_tbORRequest_IDNum ON tbORRequest (IDNum);
