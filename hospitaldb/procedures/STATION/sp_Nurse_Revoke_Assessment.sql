-- @IDNum varchar(15)
-- @TransNum varchar(20)
-- @UserID varchar(10)
-- @Reason varchar(500)
-- Revokes one assessment line of the stay while the cashier has not processed it.
UPDATE station.tbCCUAssessment
SET Status = 'REVOKED', RevokeBy = trim(?3), RevokeDate = tsql_now(), RevokeReason = ?4
WHERE IDNum = trim(?1) AND CAST(TransNum AS TEXT) = trim(?2)
  AND IFNULL(Status, '') NOT IN ('Given', 'REVOKED');
