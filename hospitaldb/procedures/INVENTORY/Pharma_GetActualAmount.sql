-- The unit amount of an item as it was issued on a charge slip (its first
-- issue there, no credit); no row when the slip did not issue it.
CREATE OR ALTER PROCEDURE dbo.Pharma_GetActualAmount
    @ChargeSlip varchar(20),
    @ItemID varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT TOP (1) CAST(s.Amount AS float) / s.Quantity AS Amount
    FROM dbo.StockCardLines AS s
    WHERE s.RefNum = LTRIM(RTRIM(@ChargeSlip)) AND s.ItemId = LTRIM(RTRIM(@ItemID)) AND s.IsCredit = 0
      AND s.Quantity > 0
    ORDER BY s.SequenceNumber;
END
