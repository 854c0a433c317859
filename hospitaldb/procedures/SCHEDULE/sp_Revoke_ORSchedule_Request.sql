-- @IDNum varchar(15)
-- @HospNum varchar(15)
-- @UserID varchar(10)
-- @RequestID int
-- Revokes an open request of the admission, with who revoked it and when. A
-- confirmed or revoked request keeps its state.
UPDATE schedule.tbORRequest
SET Status = 'Revoked', RevokedBy = trim(?3), RevokeDate = tsql_now()
WHERE RequestID = ?4 AND IDNum = ?1 AND IFNULL(HospNum, '') = ?2
  AND upper(Status) NOT IN ('CONFIRMED', 'REVOKED');
