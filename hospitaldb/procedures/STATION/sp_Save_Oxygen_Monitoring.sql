-- @IDNum varchar(15)
-- @RefNum varchar(20)
-- @ItemID varchar(20)
-- @InitialR decimal(18,4)
-- @LastR decimal(18,4)
-- @Quantity varchar(30)
-- @Amount varchar(30)
-- @TankNum varchar(20)
-- @UserID varchar(10)
-- @StationID varchar(10)
-- Quantity and amount arrive as the grid texts: a fraction such as 1/2 is
-- taken as its value, a text that is no number fails the call. The reading
-- also becomes the latest PSI reading of the tank.
-- Quantities and amounts keep their columns' four places, rounded as SQL Server rounds them.
INSERT INTO station.tbOxygenMonitoring
    (IDNum, RefNum, ItemID, InitialR, LastR, Quantity, Amount, TankNum, UserID, StationID, TransDate)
VALUES (?1, ?2, ?3, ?4, ?5,
        CASE WHEN instr(?6, '/') > 0 AND tsql_decimal(substr(?6, instr(?6, '/') + 1)) <> 0
             THEN tsql_decimal(tsql_decimal(substr(?6, 1, instr(?6, '/') - 1)) / tsql_decimal(substr(?6, instr(?6, '/') + 1)), 4)
             ELSE tsql_decimal(?6, 4) END,
        tsql_decimal(?7, 4),
        ?8, ?9, ?10, tsql_now());
INSERT INTO inventory.tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR, IDNum, RefNum, UserID)
VALUES (?3, ?8, tsql_now(), ?4, ?5, ?1, ?2, ?9);
