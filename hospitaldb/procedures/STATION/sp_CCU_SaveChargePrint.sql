-- @ItemID varchar(20)
-- @Amount varchar(30)
-- @Quantity varchar(30)
-- @RevenueID varchar(10)
-- @Description varchar(255)
-- @ChargeSlip varchar(20) = NULL
-- One line of the charge slip about to be printed, under its slip number (the
-- slip prints only its own lines, whatever other workstations stage).
-- Quantities and amounts keep their columns' four places, rounded as SQL Server rounds them.
INSERT INTO station.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
VALUES (trim(?1), tsql_decimal(?2, 4),
        CASE WHEN instr(?3, '/') > 0 AND tsql_decimal(substr(?3, instr(?3, '/') + 1)) <> 0
             THEN tsql_decimal(tsql_decimal(substr(?3, 1, instr(?3, '/') - 1)) / tsql_decimal(substr(?3, instr(?3, '/') + 1)), 4)
             ELSE tsql_decimal(?3, 4) END,
        trim(?4), ?5, NULLIF(trim(?6), ''));
