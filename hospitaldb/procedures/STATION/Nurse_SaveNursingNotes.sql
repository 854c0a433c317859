-- @IDNum varchar(15)
-- @TransDate datetime
-- @Notes varchar(max)
-- @Dayshift varchar(10)
-- @UserID varchar(10)
-- @StationID varchar(10)
-- A new nurse note of an admission, dated as the nurse picked it; the table
-- numbers it (TransNum), and the time it was written is the server's.
INSERT INTO station.tbNurseNotes (TransNum, IDNum, TransDate, Dayshift, Notes, UserID, StationID, EnteredDate)
VALUES (NULL, trim(?1), ?2, ?4, ?3, trim(?5), trim(?6), tsql_now());
