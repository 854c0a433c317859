-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @TransDate datetime
-- @Ward varchar(10)
-- @RoomID varchar(10)
-- @PayOrService varchar(1)
-- @ScheduleDate datetime
-- @Duration varchar(20)
-- @AccessType varchar(2)
-- @DialyzerID varchar(10)
-- @ConsultantID varchar(10)
-- @ResidentID varchar(10)
-- @Diagnosis varchar(max)
-- @Dialysate varchar(2)
-- @Heparin varchar(100)
-- @Others varchar(max)
-- @PSText varchar(max)
-- @ChargeType varchar(1)
-- @PatientType char(1)
-- A pending notification to the hemodialysis unit (record status Null).
INSERT INTO hemodialysis.tbHemo_Communication
    (HospNum, idnum, Transdate, Ward, RoomID, PayOrService, ScheduleDate, Duration, AccessType, DialyzerID,
     ConsultantID, ResidentID, Diagnosis, Dialysate, Heparin, Others, PSText, ChargeType, PatientType, recordstatus)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, NULL);
