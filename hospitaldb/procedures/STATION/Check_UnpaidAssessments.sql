-- @IDNum varchar(15)
-- @RevenueID varchar(10)
-- Assessment lines of the stay and department still waiting at the cashier:
-- neither paid ("Given") nor revoked.
SELECT a.AssessNum AS AssessNum, a.ItemID AS ItemID, a.Description AS Description, a.Amount AS Amount
FROM station.tbCCUAssessment AS a
WHERE a.IDNum = ?1 AND a.RevenueID = ?2
  AND (a.Status IS NULL OR a.Status NOT IN ('Given', 'REVOKED'))
ORDER BY a.AssessDate;
