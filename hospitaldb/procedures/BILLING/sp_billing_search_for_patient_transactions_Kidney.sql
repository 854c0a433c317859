-- The bill lines of a stay, in posting order: the services of the daily bill
-- and the medicines and supplies of the stock card (PH and CS, their returns
-- PC and CC), as the statement of account sums them.
CREATE OR ALTER PROCEDURE dbo.sp_billing_search_for_patient_transactions_Kidney
    @IDNum varchar(15),
    @Other varchar(15)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT l.RevenueID AS RevenueID, l.Amount AS Amount, l.ItemID AS ItemID, l.DrCr AS DrCr, l.LGRP AS LGRP,
           l.NetAmount AS NetAmount
    FROM (
        SELECT b.RevenueID AS RevenueID, b.Amount AS Amount, b.ItemID AS ItemID, b.DrCr AS DrCr, b.LGRP AS LGRP,
               n.Amount AS NetAmount, b.TransDate AS TransDate, 0 AS Card, b.TransNum AS Seq
        FROM dbo.tbBillDailyBill AS b
        JOIN dbo.InPatientBillLines AS n ON n.TransNum = b.TransNum
        WHERE b.IDNum = @IDNum
        UNION ALL
        -- The card keeps no DrCr or LGRP: its credits are signed by its view.
        SELECT s.RevenueID, s.Amount, s.ItemId, NULL, NULL, n.Amount, s.TransDate, 1, s.SequenceNumber
        FROM INVENTORY.dbo.tbInvStockCard AS s
        JOIN INVENTORY.dbo.StockCardLines AS n ON n.SequenceNumber = s.SequenceNumber
        WHERE s.IdNum = @IDNum
    ) AS l
    ORDER BY l.TransDate, l.Card, l.Seq;
END
