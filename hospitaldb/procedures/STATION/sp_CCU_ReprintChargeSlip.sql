-- The charge slip staged again for printing: every stock and service line
-- posted under that number, whichever stay it was posted to (a number may
-- repeat across stays), revocations staged as credits. A return is not the
-- slip's: its credit memo prints it. The rows are staged as the station's one
-- staging table holds them; the workstation that asked gives them its slip
-- number and keeps its own stay's lines.
CREATE OR ALTER PROCEDURE dbo.sp_CCU_ReprintChargeSlip
    @ChargeSlip varchar(20)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO dbo.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description)
    SELECT s.ItemId, s.Amount, s.Quantity, s.RevenueID, COALESCE(i.ItemName, s.ItemId)
    FROM INVENTORY.dbo.StockCardLines AS s
    LEFT JOIN INVENTORY.dbo.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.RefNum = LTRIM(RTRIM(@ChargeSlip)) AND LTRIM(RTRIM(@ChargeSlip)) <> '' AND ISNULL(s.TransType, '') <> 'C'
    ORDER BY s.SequenceNumber;
    INSERT INTO dbo.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description)
    SELECT b.ItemID, b.Amount, b.Quantity, b.RevenueID, b.Description
    FROM BILLING.dbo.BillLines AS b
    WHERE b.ChargeSlip = LTRIM(RTRIM(@ChargeSlip)) AND LTRIM(RTRIM(@ChargeSlip)) <> ''
    ORDER BY b.Bill, b.TransNum;
END
