-- The bill lines of a stay, in posting order.
CREATE OR ALTER PROCEDURE dbo.sp_billing_search_for_patient_transactions_Kidney
    @IDNum varchar(15),
    @Other varchar(15)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT b.RevenueID AS RevenueID, b.Amount AS Amount, b.ItemID AS ItemID, b.DrCr AS DrCr, b.LGRP AS LGRP,
           n.Amount AS NetAmount
    FROM dbo.tbBillDailyBill AS b
    JOIN dbo.InPatientBillLines AS n ON n.TransNum = b.TransNum
    WHERE b.IDNum = @IDNum
    ORDER BY b.TransDate, b.TransNum;
END
