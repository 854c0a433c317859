-- @IDNum varchar(15)
-- @UserID varchar(10)
-- @Status char(1)
-- Closes the room the admission keeps: C revoked by the station, R after a room
-- transfer, D after the discharge.
UPDATE station.tbNurseMaintainedRoom
SET Status = ?3, ClosedBy = trim(?2), ClosedDate = tsql_now()
WHERE IDNum = trim(?1) AND ClosedDate IS NULL;
