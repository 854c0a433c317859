-- @IDNum varchar(15)
-- @Instructions varchar(max)
-- @Medications varchar(max)
-- @UserID varchar(10)
-- @UpdatedBy varchar(10)
-- @CheckUpTo varchar(255)
-- @CheckUpInOn varchar(255)
-- @Changed bit
-- @TransNum int
-- One sheet per admission: a save with TransNum 0 while a sheet already exists
-- (two nurses saving the same patient) updates that sheet rather than adding a
-- second one that the sheet reader would never show.
INSERT INTO station.tbNurseDischargeSheet
    (IDNum, Instructions, Medications, CheckUpTo, CheckUpInOn, UserID, UpdatedBy, Changed, TransDate)
VALUES (?1, ?2, ?3, ?6, ?7, ?4, ?5, ?8, tsql_now())
ON CONFLICT (IDNum) DO UPDATE SET
    Instructions = excluded.Instructions,
    Medications = excluded.Medications,
    CheckUpTo = excluded.CheckUpTo,
    CheckUpInOn = excluded.CheckUpInOn,
    UpdatedBy = excluded.UpdatedBy,
    Changed = excluded.Changed,
    UpdateDate = tsql_now();
