-- @IDNum varchar(15)
-- @WithoutValidation int = 0
-- The clinical departments for which the stay may be assessed, in list order:
-- with WithoutValidation 1 every clinical department; otherwise those that
-- have put the account on cash basis, oxygen with the station's own charges
-- (an out-patient visit pays cash at every clinical department).
SELECT c.RevenueID AS RevenueID, c.ItemName AS ItemName
FROM station.tbNurseChargingCodes AS c
LEFT JOIN patient_data.tbPatient2 AS p2 ON p2.IDNum = ?1
WHERE IFNULL(c.IsClinical, 0) = 1 AND IFNULL(c.Status, '') COLLATE TSQL <> 'I'
  AND (?2 = 1
       OR EXISTS (SELECT 1 FROM patient_data.tbOutPatient AS o WHERE o.IDnum = ?1)
       OR CASE upper(c.RevenueID)
              WHEN 'LB' THEN p2.OkeyLab
              WHEN 'XR' THEN p2.OkeyXray
              WHEN 'US' THEN p2.OkeyUltra
              WHEN 'CT' THEN p2.OkeyCT
              WHEN 'HS' THEN p2.OkeyHS
              WHEN 'NU' THEN p2.OkeyNU
              WHEN 'PT' THEN p2.OkeyPT
              WHEN 'PA' THEN p2.OkeyRTS
              WHEN 'AU' THEN p2.OkeyAU
              WHEN 'OX' THEN p2.OkeyCU
              ELSE 1 END = 0)
ORDER BY IFNULL(c.SortOrder, 2147483647), c.RevenueID COLLATE TSQL;
