-- @IDNum varchar(15)
-- @DrugID varchar(20)
-- @RequestNum varchar(20)
-- The administrations recorded for one issue, by position: when entered and
-- when given ("mm/dd/yyyy hh:mm:ss AM"), the nurse who gave it, quantity, remarks.
SELECT strftime('%m/%d/%Y ', a.EnteredDate) || printf('%02d', (CAST(strftime('%H', a.EnteredDate) AS INTEGER) + 11) % 12 + 1)
           || strftime(':%M:%S ', a.EnteredDate) || CASE WHEN CAST(strftime('%H', a.EnteredDate) AS INTEGER) < 12 THEN 'AM' ELSE 'PM' END AS DateEntered,
       strftime('%m/%d/%Y ', a.AdministeredDate) || printf('%02d', (CAST(strftime('%H', a.AdministeredDate) AS INTEGER) + 11) % 12 + 1)
           || strftime(':%M:%S ', a.AdministeredDate) || CASE WHEN CAST(strftime('%H', a.AdministeredDate) AS INTEGER) < 12 THEN 'AM' ELSE 'PM' END AS DateAdministered,
       IFNULL(e.LastName || ', ' || IFNULL(e.FirstName, ''), a.UserID) AS AdministeredBy,
       a.Quantity AS Quantity, IFNULL(a.Remarks, '') AS Remarks
FROM station.tbNurse_AdministeredMedicines AS a
LEFT JOIN station.tbEmployee AS e ON e.EmployeeID = a.UserID
WHERE a.IDNum = trim(?1) AND a.DrugID = trim(?2) AND a.RequestNum = trim(?3)
ORDER BY a.AdministeredDate, a.TransNum;
