-- One print line of a credit memo (a returned item), dated as the memo: the
-- time of the return its stock card holds, so that a reprint on a later day
-- keeps the memo's date; the current time only while the card has no line yet.
CREATE OR ALTER PROCEDURE dbo.Pharma_AppendCM
    @strUserID varchar(10),
    @strRefNum varchar(20),
    @strDescription varchar(90),
    @intQuantity float,
    @monQuantity money,
    @strChargeSlip varchar(20),
    @intQtyIssued int,
    @strIdNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @MemoDate datetime;

    SELECT @MemoDate = MIN(s.TransDate)
    FROM dbo.tbInvStockCard AS s
    WHERE s.CreditMemoNum = @strRefNum AND s.IdNum = @strIdNum;

    INSERT INTO dbo.tbInvCMPrint
        (UserID, RefNum, Description, Quantity, Amount, ChargeSlip, QuantityIssued, IdNum, TransDate)
    VALUES (@strUserID, @strRefNum, LEFT(@strDescription, 90), @intQuantity, @monQuantity, @strChargeSlip,
            @intQtyIssued, @strIdNum, ISNULL(@MemoDate, GETDATE()));
END
