-- @RevenueID varchar(10)
-- @ItemID varchar(20)
-- The item's rate when the unit charges it at its own (ICU) rate.
SELECT r.ICURate AS ICURate
FROM station.tbNurseICURates AS r
WHERE r.RevenueID = ?1 AND r.ItemID = ?2;
