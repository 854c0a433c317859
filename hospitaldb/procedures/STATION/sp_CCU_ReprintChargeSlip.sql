-- The charge slip staged again for printing: every stock and service line
-- posted under that slip to the stay (any stay when none is named),
-- revocations staged as credits. A return is not the slip's: its credit memo
-- prints it.
CREATE OR ALTER PROCEDURE dbo.sp_CCU_ReprintChargeSlip
    @ChargeSlip varchar(20),
    @IDNum varchar(15) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DELETE FROM dbo.tbCCUChargePrint WHERE ChargeSlip = LTRIM(RTRIM(@ChargeSlip));
    INSERT INTO dbo.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
    SELECT s.ItemId, s.Amount, s.Quantity, s.RevenueID, COALESCE(i.ItemName, s.ItemId), s.RefNum
    FROM INVENTORY.dbo.StockCardLines AS s
    LEFT JOIN INVENTORY.dbo.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.RefNum = LTRIM(RTRIM(@ChargeSlip)) AND LTRIM(RTRIM(@ChargeSlip)) <> '' AND ISNULL(s.TransType, '') <> 'C'
      AND (ISNULL(LTRIM(RTRIM(@IDNum)), '') = '' OR s.IdNum = LTRIM(RTRIM(@IDNum)))
    ORDER BY s.SequenceNumber;
    INSERT INTO dbo.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
    SELECT b.ItemID, b.Amount, b.Quantity, b.RevenueID, b.Description, b.ChargeSlip
    FROM BILLING.dbo.BillLines AS b
    WHERE b.ChargeSlip = LTRIM(RTRIM(@ChargeSlip)) AND LTRIM(RTRIM(@ChargeSlip)) <> '' AND b.IDNum = LTRIM(RTRIM(@IDNum))
    ORDER BY b.Bill, b.TransNum;
    INSERT INTO dbo.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
    SELECT b.ItemID, b.Amount, b.Quantity, b.RevenueID, b.Description, b.ChargeSlip
    FROM BILLING.dbo.BillLines AS b
    WHERE b.ChargeSlip = LTRIM(RTRIM(@ChargeSlip)) AND LTRIM(RTRIM(@ChargeSlip)) <> ''
      AND ISNULL(LTRIM(RTRIM(@IDNum)), '') = ''
    ORDER BY b.Bill, b.TransNum;
END
