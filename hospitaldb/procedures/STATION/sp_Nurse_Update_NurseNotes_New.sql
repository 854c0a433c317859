-- @Dayshift varchar(10)
-- @TransDate datetime
-- @Notes varchar(max)
-- @TransNum int
-- The correction of a note: its shift, date and time and text. Its number,
-- admission and author stay as they were.
UPDATE station.tbNurseNotes SET Dayshift = ?1, TransDate = ?2, Notes = ?3 WHERE TransNum = ?4;
