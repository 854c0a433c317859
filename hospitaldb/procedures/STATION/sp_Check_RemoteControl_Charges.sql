-- What the stay still owes for the television remote control (item ICRC):
-- its charges less its credits, on either bill. Always one row.
CREATE OR ALTER PROCEDURE dbo.sp_Check_RemoteControl_Charges
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT ISNULL(SUM(b.Amount), 0) AS Amount
    FROM BILLING.dbo.BillLines AS b
    WHERE b.IDNum = @IDNum AND b.ItemID = 'ICRC';
END
