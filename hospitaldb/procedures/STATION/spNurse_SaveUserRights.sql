-- @EmployeeID varchar(10)
-- @EmployeeRights varchar(255)
-- @SavedBy varchar(10)
-- One list per employee: the saved list replaces the old one, with who saved it and when.
INSERT INTO station.tbNurseUserRights (EmployeeID, EmployeeRights, SavedBy, SaveDate)
VALUES (?1, ?2, ?3, tsql_now())
ON CONFLICT (EmployeeID) DO UPDATE SET EmployeeRights = excluded.EmployeeRights,
                                       SavedBy = excluded.SavedBy,
                                       SaveDate = excluded.SaveDate;
