-- @StationCode varchar(10)
-- @SearchText varchar(50) = ''
-- Active employees who may work for the station (home department, an extra
-- department, or "ALL") whose code or name starts with the text, by name.
SELECT e.EmployeeID AS "Employee Code",
       TRIM(IFNULL(e.LastName, '') || ', ' || IFNULL(e.FirstName, '') || ' ' || IFNULL(e.MiddleName, '')) AS "Employee Name",
       IFNULL(e.Position, '') AS "Position"
FROM station.tbEmployee AS e
WHERE IFNULL(e.Status, 'A') COLLATE TSQL = 'A'
  AND (e.DepartmentID = 'ALL'
       OR e.DepartmentID = ?1
       OR EXISTS (SELECT 1 FROM station.tbEmployeeDepartment AS d
                  WHERE d.EmployeeID = e.EmployeeID
                    AND (d.DepartmentID = ?1 OR d.DepartmentID = 'ALL')))
  AND (TRIM(IFNULL(?2, '')) = ''
       OR substr(e.EmployeeID, 1, length(TRIM(?2))) = TRIM(?2) COLLATE TSQL
       OR substr(e.LastName, 1, length(TRIM(?2))) = TRIM(?2) COLLATE TSQL
       OR substr(e.FirstName, 1, length(TRIM(?2))) = TRIM(?2) COLLATE TSQL)
ORDER BY e.LastName, e.FirstName, e.EmployeeID;
