-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @Kind int = 2
-- What the stay's medicine list still holds of the item: issued, less what
-- was administered and what was set aside as unused. Only kind 2 (the
-- pharmacy request's check) is sent. No row when the item was never issued.
SELECT MAX(0, SUM(IFNULL(m.QtyIssued, 0) - IFNULL(m.QtyAdministered, 0) - IFNULL(m.QtyUnused, 0))) AS Unused
FROM station.tbNursePatientMedicines AS m
WHERE m.IDNum = ?1 AND m.DrugID = ?2
HAVING COUNT(*) > 0;
