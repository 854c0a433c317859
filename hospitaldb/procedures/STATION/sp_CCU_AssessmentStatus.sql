-- @IDNum varchar(15)
-- The assessment lines of a stay or visit, newest first, with their status at the
-- cashier ('Given' processed, 'REVOKED', any other pending). "CASH" lists the walk-in
-- assessments, numbered from the charge-slip counter.
SELECT a.TransNum AS TransNum,
       a.PatientName AS PatientName,
       a.RevenueID AS RevenueID,
       a.ItemID AS ItemID,
       a.Description AS Description,
       a.AssessNum AS AssessNum,
       a.Quantity AS Quantity,
       a.Amount AS Amount,
       a.AssessDate AS AssessDate,
       a.UserID AS UserID,
       a.Status AS Status
FROM station.tbCCUAssessment AS a
WHERE a.IDNum = ?1 AND (upper(substr(IFNULL(a.AssessNum, ''), 1, 2)) = 'CU' OR ?1 = 'CASH')
ORDER BY a.AssessDate DESC, a.TransNum DESC;
