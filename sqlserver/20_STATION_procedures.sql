-- The nursing station's procedures this version relies on. A revoke, a return
-- or a cancellation now counts once and against its charge whatever sign it was
-- stored with, so every procedure that sums or lists the bills or the stock
-- card reads BILLING.dbo.BillLines and INVENTORY.dbo.StockCardLines instead of
-- the tables; the medicine list gains what is left of each issue, the charge
-- slips print only their own lines, and the discharges report stages one list
-- per workstation. Run after the BILLING and INVENTORY scripts: these
-- procedures read their views.
USE STATION;
GO

-- What is left of a posted charge: the amount and quantity of the lines of its
-- key (admission, slip, department, item) after every revoke, return and
-- cancellation; no row when the admission has no such charge. Only the
-- station's own stock issues (slips C<digits>A) count.
CREATE OR ALTER PROCEDURE dbo.sp_VerifyCCU_Charges
    @IDNum varchar(15),
    @ItemID varchar(20),
    @ChargeSlip varchar(20),
    @RevenueID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT SUM(x.Amount) AS Amount, SUM(x.Quantity) AS Quantity
    FROM (
        SELECT b.Amount AS Amount, b.Quantity AS Quantity
        FROM BILLING.dbo.BillLines AS b
        WHERE b.IDNum = @IDNum AND b.ItemID = @ItemID AND b.ChargeSlip = @ChargeSlip AND b.RevenueID = @RevenueID
        UNION ALL
        SELECT s.Amount, s.Quantity
        FROM INVENTORY.dbo.StockCardLines AS s
        WHERE s.IdNum = @IDNum AND s.ItemId = @ItemID AND s.RefNum = @ChargeSlip AND s.Department = @RevenueID
          AND s.RefNum LIKE 'C[0-9]%A' AND s.RefNum NOT LIKE 'C%[^0-9]%A'
    ) AS x
    HAVING COUNT(*) > 0;
END
GO

-- The same check for the nurses' charge window.
CREATE OR ALTER PROCEDURE dbo.sp_VerifyNurse_Charges
    @IDNum varchar(15),
    @ItemID varchar(20),
    @ChargeSlip varchar(20),
    @RevenueID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT SUM(x.Amount) AS Amount, SUM(x.Quantity) AS Quantity
    FROM (
        SELECT b.Amount AS Amount, b.Quantity AS Quantity
        FROM BILLING.dbo.BillLines AS b
        WHERE b.IDNum = @IDNum AND b.ItemID = @ItemID AND b.ChargeSlip = @ChargeSlip AND b.RevenueID = @RevenueID
        UNION ALL
        SELECT s.Amount, s.Quantity
        FROM INVENTORY.dbo.StockCardLines AS s
        WHERE s.IdNum = @IDNum AND s.ItemId = @ItemID AND s.RefNum = @ChargeSlip AND s.Department = @RevenueID
          AND s.RefNum LIKE 'C[0-9]%A' AND s.RefNum NOT LIKE 'C%[^0-9]%A'
    ) AS x
    HAVING COUNT(*) > 0;
END
GO

-- Every charge line the station posted to the admission, revocations as
-- negative lines, in posting order. The stock card is the whole hospital's:
-- only the station's own issues (its C<digits>A slips) are listed, and no
-- returns (TransType C), which go back through their credit memo.
CREATE OR ALTER PROCEDURE dbo.List_All_CCUCharges
    @HospNum varchar(15),
    @IDNum varchar(15),
    @StationID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT x.RevenueID, x.ItemID, x.Description, x.QTY, x.Amount, x.ChargeSlip, x.TransDate, x.Marker,
           x.LocationID, x.PackageID
    FROM (
        SELECT b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Description AS Description,
               FORMAT(ISNULL(b.Quantity, 0), '0.####', 'en-US') AS QTY, b.Amount AS Amount,
               b.ChargeSlip AS ChargeSlip, b.TransDate AS TransDate, ISNULL(b.EntryType, '') AS Marker,
               '' AS LocationID, ISNULL(b.PackageID, '') AS PackageID, b.Bill AS Source, b.TransNum AS Seq
        FROM BILLING.dbo.BillLines AS b
        WHERE b.IDNum = @IDNum AND b.StationID = @StationID
        UNION ALL
        SELECT s.RevenueID, s.ItemId, COALESCE(i.ItemName, s.ItemId),
               FORMAT(ISNULL(s.Quantity, 0), '0.####', 'en-US'), s.Amount, s.RefNum, s.TransDate, '',
               ISNULL(s.LocationID, ''), ISNULL(s.PackageID, ''), 'S', s.SequenceNumber
        FROM INVENTORY.dbo.StockCardLines AS s
        LEFT JOIN INVENTORY.dbo.tbInvItem AS i ON i.ItemID = s.ItemId
        WHERE s.IdNum = @IDNum AND ISNULL(s.TransType, '') <> 'C'
          AND s.RefNum LIKE 'C[0-9]%A' AND s.RefNum NOT LIKE 'C%[^0-9]%A'
    ) AS x
    ORDER BY x.TransDate, x.Source, x.Seq;
END
GO

-- One line of the charge slip about to be printed, under its slip number (the
-- slip prints only its own lines, whatever other workstations stage). A
-- quantity such as 1/2 is taken as its value.
CREATE OR ALTER PROCEDURE dbo.sp_CCU_SaveChargePrint
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @RevenueID varchar(10),
    @Description varchar(255),
    @ChargeSlip varchar(20) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Slash int = CHARINDEX('/', @Quantity);
    DECLARE @Qty decimal(38, 10) =
        CASE WHEN @Slash > 0 AND CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4)) <> 0
             THEN CAST(LEFT(@Quantity, @Slash - 1) AS decimal(18, 4)) / CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4))
             ELSE CAST(@Quantity AS decimal(18, 4)) END;
    INSERT INTO dbo.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
    VALUES (LTRIM(RTRIM(@ItemID)), CAST(@Amount AS decimal(19, 4)), @Qty, LTRIM(RTRIM(@RevenueID)), @Description,
            NULLIF(LTRIM(RTRIM(@ChargeSlip)), ''));
END
GO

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
GO

-- The assessment staged for its slip: every line saved under that number that
-- has not been revoked. Only this number's rows are replaced: another
-- workstation's slip may be printing.
CREATE OR ALTER PROCEDURE dbo.sp_CCU_PrintAssessment
    @AssessNum varchar(20)
AS
BEGIN
    SET NOCOUNT ON;
    DELETE FROM dbo.tbCCUAssessPrint WHERE AssessNum = LTRIM(RTRIM(@AssessNum));
    INSERT INTO dbo.tbCCUAssessPrint (AssessNum, RevenueID, ItemID, Description, Quantity, Amount, Remarks)
    SELECT a.AssessNum, a.RevenueID, a.ItemID, a.Description, a.Quantity, a.Amount, a.Remarks
    FROM dbo.tbCCUAssessment AS a
    WHERE a.AssessNum = LTRIM(RTRIM(@AssessNum)) AND LTRIM(RTRIM(@AssessNum)) <> ''
      AND ISNULL(a.Status, '') <> 'REVOKED'
    ORDER BY a.TransNum;
END
GO

-- A request to move the admission into another room; the receiving station
-- confirms it from its notifications, which is when the patient moves. A room
-- that does not exist, an admission no longer in the hospital, or the room the
-- patient is already in fails the call: no request is reported sent that was
-- not written.
CREATE OR ALTER PROCEDURE dbo.NurseReq_RmTransfer
    @IDNum varchar(15),
    @RoomID varchar(10),
    @RequestDate datetime,
    @UserID varchar(10),
    @RoomRate money,
    @TransferType varchar(5)
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Problem nvarchar(2048);
    SELECT @Problem = CASE
        WHEN NOT EXISTS (SELECT 1 FROM PATIENT_DATA.dbo.tbRoom AS r WHERE r.RoomID = LTRIM(RTRIM(@RoomID)))
            THEN 'Room ' + ISNULL(LTRIM(RTRIM(@RoomID)), '') + ' does not exist. The request was not sent.'
        WHEN NOT EXISTS (SELECT 1 FROM PATIENT_DATA.dbo.tbPatient AS p
                         WHERE p.IDNum = LTRIM(RTRIM(@IDNum)) AND p.DischargeDate IS NULL)
            THEN 'Admission ' + ISNULL(LTRIM(RTRIM(@IDNum)), '') + ' is not in the hospital. The request was not sent.'
        WHEN NOT EXISTS (SELECT 1 FROM PATIENT_DATA.dbo.tbPatient AS p
                         JOIN PATIENT_DATA.dbo.tbRoom AS r ON r.RoomID = LTRIM(RTRIM(@RoomID))
                         WHERE p.IDNum = LTRIM(RTRIM(@IDNum)) AND p.DischargeDate IS NULL
                           AND ISNULL(p.RoomID, '') <> r.RoomID)
            THEN 'The patient is already in room ' + ISNULL(LTRIM(RTRIM(@RoomID)), '') + '. The request was not sent.'
        END;
    IF @Problem IS NOT NULL
        THROW 50000, @Problem, 1;
    INSERT INTO PATIENT_DATA.dbo.tbRoom_Transfer_Communication
        (IDNum, HospNum, RecordStatus, OriginalRoomID, DestinationRoomID, RoomRate, FromStation, ToStation,
         RequestDate, RequestedBy, TransferType)
    SELECT p.IDNum, p.HospNum, NULL, p.RoomID, r.RoomID, @RoomRate, p.StationID, r.StationID, @RequestDate,
           LTRIM(RTRIM(@UserID)), 'T'
    FROM PATIENT_DATA.dbo.tbPatient AS p
    JOIN PATIENT_DATA.dbo.tbRoom AS r ON r.RoomID = LTRIM(RTRIM(@RoomID))
    WHERE p.IDNum = LTRIM(RTRIM(@IDNum)) AND p.DischargeDate IS NULL AND ISNULL(p.RoomID, '') <> r.RoomID;
END
GO
