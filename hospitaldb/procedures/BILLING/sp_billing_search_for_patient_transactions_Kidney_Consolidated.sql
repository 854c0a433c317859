-- The bill lines of an out-patient visit, in posting order: the services of
-- the visit's bill and the medicines and supplies of the stock card (PH and
-- CS, their returns PC and CC).
CREATE OR ALTER PROCEDURE dbo.sp_billing_search_for_patient_transactions_Kidney_Consolidated
    @Other varchar(15),
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT l.RevenueID AS RevenueID, l.Amount AS Amount, l.ItemID AS ItemID, l.DrCr AS DrCr, l.LGRP AS LGRP,
           l.NetAmount AS NetAmount
    FROM (
        SELECT o.RevenueID AS RevenueID, o.Amount AS Amount, o.ItemID AS ItemID, o.DrCr AS DrCr, o.LGRP AS LGRP,
               n.Amount AS NetAmount, o.TransDate AS TransDate, 0 AS Card, o.TransNum AS Seq
        FROM dbo.tbBillOPDailyOut AS o
        JOIN dbo.OutPatientBillLines AS n ON n.TransNum = o.TransNum
        WHERE o.IDNum = @IDNum
        UNION ALL
        -- The card keeps no DrCr or LGRP: its credits are signed by its view.
        SELECT s.RevenueID, s.Amount, s.ItemId, NULL, NULL, n.Amount, s.TransDate, 1, s.SequenceNumber
        FROM INVENTORY.dbo.tbInvStockCard AS s
        JOIN INVENTORY.dbo.StockCardLines AS n ON n.SequenceNumber = s.SequenceNumber
        WHERE s.IdNum = @IDNum
    ) AS l
    ORDER BY l.TransDate, l.Card, l.Seq;
END
