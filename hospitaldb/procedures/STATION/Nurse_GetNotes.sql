-- @IDNum varchar(15)
-- The nurse notes of an admission in the order they were written: date and
-- time, shift, the author's name, the author's employee code, the note number.
SELECT n.TransDate AS "Date / Time",
       IFNULL(n.Dayshift, '') AS "Day Shift",
       CASE WHEN e.EmployeeID IS NULL THEN ''
            ELSE trim(IFNULL(e.LastName, '')) || ', ' || trim(IFNULL(e.FirstName, '')) END AS "Entered By",
       IFNULL(n.UserID, '') AS "User ID",
       n.TransNum AS TransNum
FROM station.tbNurseNotes AS n
LEFT JOIN station.tbEmployee AS e ON e.EmployeeID = n.UserID
WHERE n.IDNum = ?1
ORDER BY n.TransDate, n.TransNum;
