-- @PatientName varchar(200)
-- @Age varchar(20)
-- @Other varchar(100)
-- @RoomID varchar(10)
-- @Sex varchar(10)
-- @AttendingDoctor varchar(200)
-- @TransTime varchar(30)
-- @Height varchar(30)
-- @ResultDate varchar(30)
-- @result varchar(max)
-- @Cardiologist varchar(200)
-- @IDNum varchar(15)
-- One pulmonary-function result staged for its report.
INSERT INTO station.tbNursePulmoReport
    (PatientName, Age, Other, RoomID, Sex, AttendingDoctor, TransTime, Height, ResultDate, result, Cardiologist, IDNum)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12);
