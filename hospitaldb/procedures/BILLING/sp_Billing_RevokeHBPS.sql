-- @IDNum varchar(15)
-- @UserID varchar(10)
-- @Reason varchar(255)
-- Billing withdraws the admission's discharge notice at the station's request:
-- the station reads no notice afterwards and may order again.
DELETE FROM station.TBNURSEDISCHARGENOTICE WHERE IDNUM = trim(?1);
