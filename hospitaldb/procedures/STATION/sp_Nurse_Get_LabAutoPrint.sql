-- @StationID varchar(10)
-- The station's verified laboratory results still to be printed, oldest
-- first. Read by position: patient, examination, result date, charge slip,
-- request number, admission number.
SELECT TRIM(IFNULL(m.LastName, '')) || ', ' || TRIM(IFNULL(m.FirstName, '')) || ' ' || TRIM(IFNULL(m.MiddleName, '')) AS "Patient Name",
       IFNULL(q.ExamName, '') AS "Examination",
       q.ResultDate AS "Result Date",
       IFNULL(q.ChargeSlip, '') AS "Charge Slip",
       q.RequestNum AS "Request No.",
       IFNULL(q.IDNum, '') AS "Admission No."
FROM (SELECT * FROM station.tbNurseResultQueue WHERE StationID = ?1 AND Printed = 0 AND RevenueID = 'LB'
      UNION ALL
      SELECT * FROM station.tbNurseResultQueue WHERE StationID = ?1 AND Printed IS NULL AND RevenueID = 'LB') AS q
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = q.HospNum
ORDER BY q.ResultDate, q.QueueID;
