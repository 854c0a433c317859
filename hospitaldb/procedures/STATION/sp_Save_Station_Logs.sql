-- @IDNum varchar(15)
-- @Remarks varchar(max)
-- @UserID varchar(10)
-- @StationID varchar(10)
INSERT INTO station.tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID)
VALUES (?1, tsql_now(), ?2, ?3, tsql_host_name(), ?4);
