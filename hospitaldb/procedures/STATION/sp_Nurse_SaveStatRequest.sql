-- @ExamID varchar(20)
-- @SpecimenID varchar(10)
-- @SectionID varchar(10)
-- @UserID varchar(10)
-- @Stat varchar(5)
-- @StationID varchar(10)
-- @RequestDate datetime
-- One laboratory line of the user's current save.
INSERT INTO station.tbNurse_StatRequest (UserID, ExamID, SpecimenID, SectionID, Stat, StationID, RequestDate)
VALUES (?4, ?1, ?2, ?3, trim(?5), ?6, ?7);
