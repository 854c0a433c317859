-- @ScheduleDate datetime
-- @Details varchar(max)
-- @ScheduleEnd datetime
-- @IDNum varchar(15)
-- @RequestedBy varchar(10)
-- @ProcedureID varchar(20)
-- @SurgeonID varchar(10)
-- @AnesthesiologistID varchar(10)
-- @HospNum varchar(15)
-- @StationID varchar(10)
-- @Remarks varchar(max)
-- A ward's request for an operation, pending until the operating room
-- confirms or the ward revokes it.
INSERT INTO schedule.tbORRequest (ScheduleDate, Details, ScheduleEnd, IDNum, RequestedBy, ProcedureID, SurgeonID,
                                  AnesthesiologistID, HospNum, StationID, Remarks, RequestDate, Status)
VALUES (?1, ?2, ?3, trim(?4), trim(?5), trim(?6), trim(?7), trim(?8), trim(?9), trim(?10), ?11, tsql_now(), 'Pending');
