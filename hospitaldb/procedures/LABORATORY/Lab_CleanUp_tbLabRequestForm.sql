-- @UserID varchar(10)
DELETE FROM laboratory.tbLabRequestForm WHERE UserID = ?1;
