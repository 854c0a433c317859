:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The bill procedures of this version, in BILLING. Run after 02_BILLING_views.sql.
--
-- The hemodialysis unit's bill lines of a stay or a visit give, after the
-- line's columns as stored, its amount as it counts (NetAmount, read from the
-- bills' views: a credit negative whatever sign it was stored with), so that
-- the unit's totals no longer depend on how a credit was stored.

USE BILLING;
GO

-- The bill lines of a stay, in posting order.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_billing_search_for_patient_transactions_Kidney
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
GO

-- The bill lines of an out-patient visit, in posting order.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_billing_search_for_patient_transactions_Kidney_Consolidated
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
GO
