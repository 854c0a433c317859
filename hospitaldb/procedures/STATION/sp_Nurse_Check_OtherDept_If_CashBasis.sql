-- @IDNum varchar(15)
-- @Department varchar(10)
-- Whether the admission is on cash basis for a department of the request
-- tab, with the department's name. MRI ("MR", "MI") and the centre for women
-- ("WC") answer from the admission's own flags, the departments with a flag
-- of their own from it; a flag without value is cash basis. A department
-- without a flag is never on cash basis. No row for an admission without
-- stay details or an unknown department.
SELECT CASE upper(trim(?2))
         WHEN 'MR' THEN IFNULL(p.okeymri, 0) = 0
         WHEN 'MI' THEN IFNULL(p.okeymri, 0) = 0
         WHEN 'WC' THEN IFNULL(p.okeymammo, 0) = 0
         WHEN 'LB' THEN IFNULL(p.OkeyLab, 0) = 0
         WHEN 'XR' THEN IFNULL(p.OkeyXray, 0) = 0
         WHEN 'US' THEN IFNULL(p.OkeyUltra, 0) = 0
         WHEN 'CT' THEN IFNULL(p.OkeyCT, 0) = 0
         WHEN 'HS' THEN IFNULL(p.OkeyHS, 0) = 0
         WHEN 'NU' THEN IFNULL(p.OkeyNU, 0) = 0
         WHEN 'PT' THEN IFNULL(p.OkeyPT, 0) = 0
         WHEN 'PA' THEN IFNULL(p.OkeyRTS, 0) = 0
         WHEN 'AU' THEN IFNULL(p.OkeyAU, 0) = 0
         ELSE 0
       END AS CashBasis,
       r.Revenue AS Department
FROM patient_data.tbPatient2 AS p
JOIN build_file.tbCoRevenueCode AS r ON r.RevenueID = trim(?2)
WHERE p.IDNum = trim(?1);
