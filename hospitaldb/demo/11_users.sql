-- Demo hospital: users of the nursing stations, their access codes and rights.
-- AccessCode holds the code encoded as the sign-on dialog sends it. The demo codes are
-- the user IDs in lower case (ADMIN: admin, NURSE1: nurse1, CLERK1: clerk1, HEAD1: head1, ...).

INSERT INTO station.tbEmployee (EmployeeID, LastName, FirstName, MiddleName, Initial, Position, DepartmentID, AccessCode, Status) VALUES
 ('ADMIN', 'SORIANO', 'RICARDO', 'MALLARI', 'RMS', 'System Administrator', 'ALL', '3CCC64984CEE', 'A'),
 ('NURSE1', 'DE GUZMAN', 'ANNA MARIE', 'SALVADOR', 'ADG', 'Staff Nurse', 'CCU', '3CFB24DF1DD649', 'A'),
 ('CLERK1', 'PADILLA', 'JOCELYN', 'RAMIREZ', 'JRP', 'Ward Clerk', 'CCU', '3CCE6E9A43FA6D', 'A'),
 ('HEAD1', 'MACARAEG', 'LUZVIMINDA', 'CORPUZ', 'LCM', 'Head Nurse', 'CCU', '3CF5 E26C4A1', 'A'),
 ('NURSE2', 'ESPIRITU', 'KEVIN', 'ROQUE', 'KRE', 'Staff Nurse', 'CCU', '3CFB24DF1DD648', 'A'),
 ('NURSE3', 'BALAGTAS', 'MARICEL', 'DOMINGO', 'MDB', 'Staff Nurse', 'CCU', '3CFB24DF1DD64B', 'A'),
 ('ACSU1', 'TOLENTINO', 'RAFAEL', 'BONIFACIO', 'RBT', 'Staff Nurse', 'ACSU', '3CCC6591492E', 'A');

-- The head nurse also covers the acute stroke unit.
INSERT INTO station.tbEmployeeDepartment (EmployeeID, DepartmentID) VALUES ('HEAD1', 'ACSU');

-- Rights lists start with a bar: the part before the first bar is not a right.
INSERT INTO station.tbNurseUserRights (EmployeeID, EmployeeRights, SavedBy, SaveDate) VALUES
 ('ADMIN', '|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29', 'ADMIN', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-30 days', '+9 hours')),
 ('NURSE1', '|1|2|3|6|8|10|11|12|16', 'ADMIN', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-30 days', '+9 hours')),
 ('CLERK1', '|3|9|13|18|19|20|21', 'ADMIN', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-30 days', '+9 hours')),
 ('HEAD1', '|1|2|3|4|5|6|8|9|10|11|12|13|16|17|18|19|20|21|22|29', 'ADMIN', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-30 days', '+9 hours')),
 ('NURSE2', '|1|2|3|4|5|6|8|10|11|12|16', 'ADMIN', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-30 days', '+9 hours')),
 ('NURSE3', '|1|2|3|6|8|10|11|12|16', 'ADMIN', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-30 days', '+9 hours')),
 ('ACSU1', '|1|2|3|6|8|10|11|12|16', 'ADMIN', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-30 days', '+9 hours'));

-- Only the system administrator may change user rights.
INSERT INTO station.tbNurseRightsAdministrators (EmployeeID) VALUES ('ADMIN');
