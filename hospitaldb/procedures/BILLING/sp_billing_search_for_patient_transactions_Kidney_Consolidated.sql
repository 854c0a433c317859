-- The bill lines of an out-patient visit, in posting order.
CREATE OR ALTER PROCEDURE dbo.sp_billing_search_for_patient_transactions_Kidney_Consolidated
    @Other varchar(15),
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT o.RevenueID AS RevenueID, o.Amount AS Amount, o.ItemID AS ItemID, o.DrCr AS DrCr, o.LGRP AS LGRP,
           n.Amount AS NetAmount
    FROM dbo.tbBillOPDailyOut AS o
    JOIN dbo.OutPatientBillLines AS n ON n.TransNum = o.TransNum
    WHERE o.IDNum = @IDNum
    ORDER BY o.TransDate, o.TransNum;
END
