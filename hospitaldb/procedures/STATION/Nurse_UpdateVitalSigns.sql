-- @IDNum varchar(15)
-- @TransDate datetime
-- @BloodPressure varchar(20)
-- @Temperature varchar(20)
-- @PulseRate varchar(20)
-- @RespiratoryRate varchar(20)
-- @UserID varchar(10)
-- One vital-sign reading of an admission, stamped with the time the station
-- read from the server; the vital-signs list shows it.
INSERT INTO station.tbNurseVitalSigns (IDNum, TransDate, BloodPressure, Temperature, PulseRate, RespiratoryRate,
                                       UserID, EnteredDate)
VALUES (trim(?1), ?2, ?3, ?4, ?5, ?6, trim(?7), tsql_now());
