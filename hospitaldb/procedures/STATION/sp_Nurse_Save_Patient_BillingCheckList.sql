-- @IDNum varchar(15)
-- @ItemID int
-- @UserID varchar(10)
-- An item of the admission's billing checklist done, by whom and when.
INSERT INTO station.tbNurse_BillingCheckList (IDNum, ItemID, UserID, TransDate)
VALUES (trim(?1), ?2, trim(?3), tsql_now());
