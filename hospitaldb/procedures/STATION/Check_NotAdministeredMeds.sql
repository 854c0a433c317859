-- What the stay's medicine list still holds of the item: issued, less what
-- was administered, what was set aside as unused and what went back (the
-- pharmacy's credits on the issue's charge slip), slip by slip. Only kind 2 (the
-- pharmacy request's check) is sent. No row when the item was never issued.
CREATE OR ALTER PROCEDURE dbo.Check_NotAdministeredMeds
    @IDNum varchar(15),
    @ItemID varchar(20),
    @Kind int = 2
AS
BEGIN
    SET NOCOUNT ON;
    SELECT CASE WHEN SUM(l.Held) > 0 THEN SUM(l.Held) ELSE 0 END AS Unused
    FROM (SELECT CASE WHEN g.Remaining + g.Credited > 0 THEN g.Remaining + g.Credited ELSE 0 END AS Held
          FROM (SELECT m.RefNum AS RefNum,
                       SUM(ISNULL(m.QtyIssued, 0) - ISNULL(m.QtyAdministered, 0) - ISNULL(m.QtyUnused, 0)) AS Remaining,
                       ISNULL((SELECT SUM(s.Quantity) FROM INVENTORY.dbo.StockCardLines AS s
                               WHERE s.IdNum = @IDNum AND s.ItemId = @ItemID AND s.RefNum = m.RefNum
                                 AND s.Department = 'PH' AND s.IsCredit = 1), 0) AS Credited
                FROM dbo.tbNursePatientMedicines AS m
                WHERE m.IDNum = @IDNum AND m.DrugID = @ItemID
                GROUP BY m.RefNum) AS g) AS l
    HAVING COUNT(*) > 0;
END
