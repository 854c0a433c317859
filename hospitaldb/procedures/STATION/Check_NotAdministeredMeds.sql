-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @Kind int = 2
-- What the stay's medicine list still holds of the item: issued, less what
-- was administered, what was set aside as unused and what went back (the
-- returns and cancellations on the issue's charge slip, the negative lines of
-- INVENTORY..StockCardLines), slip by slip. Only kind 2
-- (the pharmacy request's check) is sent. No row when the item was never issued.
SELECT MAX(0, SUM(l.Held)) AS Unused
FROM (SELECT MAX(0, SUM(IFNULL(m.QtyIssued, 0) - IFNULL(m.QtyAdministered, 0) - IFNULL(m.QtyUnused, 0))
                    + IFNULL((SELECT SUM(s.Quantity) FROM "inventory$StockCardLines" AS s
                              WHERE s.IdNum = ?1 AND s.ItemId = ?2 AND s.RefNum = m.RefNum AND s.IsCredit = 1), 0)) AS Held
      FROM station.tbNursePatientMedicines AS m
      WHERE m.IDNum = ?1 AND m.DrugID = ?2
      GROUP BY m.RefNum) AS l
HAVING COUNT(*) > 0;
