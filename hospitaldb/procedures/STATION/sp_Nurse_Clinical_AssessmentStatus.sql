-- @IDNum varchar(15)
-- @AssessPrefix varchar(10) = ''
-- The assessment lines of a stay, newest first. A prefix ('CU') keeps the
-- lines whose assessment number starts with it.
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
       a.Status AS Status,
       a.Remarks AS Remarks
FROM station.tbCCUAssessment AS a
WHERE a.IDNum = ?1
  AND (trim(?2) = '' OR upper(substr(IFNULL(a.AssessNum, ''), 1, length(trim(?2)))) = upper(trim(?2)))
ORDER BY a.AssessDate DESC, a.TransNum DESC;
