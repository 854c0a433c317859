-- @UserID varchar(10)
-- @AccessCode varchar(100)
-- @StationCode varchar(10)
-- A row means the employee's encoded code matches, the employee is still
-- active, and may work for the station: the home department, an extra
-- department, or "ALL".
SELECT e.EmployeeID AS EmployeeID,
       e.LastName AS Lastname,
       e.FirstName AS FirstName,
       e.MiddleName AS MiddleName,
       e.Initial AS Initial,
       e.Position AS Position,
       e.DepartmentID AS Station
FROM station.tbEmployee AS e
WHERE e.EmployeeID = ?1
  AND e.AccessCode = ?2
  AND IFNULL(e.Status, 'A') COLLATE TSQL = 'A'
  AND (e.DepartmentID = 'ALL'
       OR e.DepartmentID = ?3
       OR EXISTS (SELECT 1 FROM station.tbEmployeeDepartment AS d
                  WHERE d.EmployeeID = e.EmployeeID
                    AND (d.DepartmentID = ?3 OR d.DepartmentID = 'ALL')))
