-- What is left of a posted charge: the amount and quantity of the lines of its
-- key (admission, slip, department, item) after every revoke, return and
-- cancellation; no row when the admission has no such charge. Only the
-- station's own stock issues (slips C<digits>A) count.
CREATE OR ALTER PROCEDURE dbo.sp_VerifyCCU_Charges
    @IDNum varchar(15),
    @ItemID varchar(20),
    @ChargeSlip varchar(20),
    @RevenueID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT SUM(x.Amount) AS Amount, SUM(x.Quantity) AS Quantity
    FROM (
        SELECT b.Amount AS Amount, b.Quantity AS Quantity
        FROM BILLING.dbo.BillLines AS b
        WHERE b.IDNum = @IDNum AND b.ItemID = @ItemID AND b.ChargeSlip = @ChargeSlip AND b.RevenueID = @RevenueID
        UNION ALL
        SELECT s.Amount, s.Quantity
        FROM INVENTORY.dbo.StockCardLines AS s
        WHERE s.IdNum = @IDNum AND s.ItemId = @ItemID AND s.RefNum = @ChargeSlip AND s.Department = @RevenueID
          AND s.RefNum LIKE 'C[0-9]%A' AND s.RefNum NOT LIKE 'C%[^0-9]%A'
    ) AS x
    HAVING COUNT(*) > 0;
END
