:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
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
CREATE OR ALTER PROCEDURE dbo.nsc_sp_VerifyCCU_Charges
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

-- The same check for the receivable update: one rule, kept in nsc_sp_VerifyCCU_Charges.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_VerifyNurse_Charges
    @IDNum varchar(15),
    @ItemID varchar(20),
    @ChargeSlip varchar(20),
    @RevenueID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    EXEC dbo.nsc_sp_VerifyCCU_Charges @IDNum, @ItemID, @ChargeSlip, @RevenueID;
END
GO

-- Every charge line the station posted to the admission, revocations as
-- negative lines, in posting order. The stock card is the whole hospital's:
-- only the station's own issues (its C<digits>A slips) are listed, and no
-- returns (TransType C), which go back through their credit memo.
CREATE OR ALTER PROCEDURE dbo.nsc_List_All_CCUCharges
    @HospNum varchar(15),
    @IDNum varchar(15),
    @StationID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    -- The quantity as text without trailing zeros or point: 2.5000 -> 2.5,
    -- 3.0000 -> 3. Each place is tried on the number itself, which costs
    -- less than trimming its text.
    SELECT x.RevenueID, x.ItemID, x.Description,
           CASE WHEN x.Qty = ROUND(x.Qty, 0) THEN CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 0)))
                WHEN x.Qty = ROUND(x.Qty, 1) THEN CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 1)))
                WHEN x.Qty = ROUND(x.Qty, 2) THEN CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 2)))
                WHEN x.Qty = ROUND(x.Qty, 3) THEN CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 3)))
                ELSE CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 4))) END AS QTY,
           x.Amount, x.ChargeSlip, x.TransDate, x.Marker,
           x.LocationID, x.PackageID
    FROM (
        SELECT b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Description AS Description,
               ISNULL(b.Quantity, 0) AS Qty, b.Amount AS Amount,
               b.ChargeSlip AS ChargeSlip, b.TransDate AS TransDate, ISNULL(b.EntryType, '') AS Marker,
               '' AS LocationID, ISNULL(b.PackageID, '') AS PackageID, b.Bill AS Source, b.TransNum AS Seq
        FROM BILLING.dbo.BillLines AS b
        -- The station is tested on the stay's own lines, which are few; read
        -- through its index it would be the whole station's, which are many.
        WHERE b.IDNum = @IDNum AND ISNULL(b.StationID, '') = @StationID
        UNION ALL
        SELECT s.RevenueID, s.ItemId, COALESCE(i.ItemName, s.ItemId),
               ISNULL(s.Quantity, 0), s.Amount, s.RefNum, s.TransDate, '',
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
CREATE OR ALTER PROCEDURE dbo.nsc_sp_CCU_SaveChargePrint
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
CREATE OR ALTER PROCEDURE dbo.nsc_sp_CCU_ReprintChargeSlip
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
CREATE OR ALTER PROCEDURE dbo.nsc_sp_CCU_PrintAssessment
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
CREATE OR ALTER PROCEDURE dbo.nsc_NurseReq_RmTransfer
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

-- The stay's request saves of one revenue (PH, CS), for the reprint of their
-- forms. A save is the lines one nurse sent at one moment; its key is the
-- nurse and that moment. Mode 1, one row per save, newest first: when it was
-- requested ("mm/dd/yyyy hh:mm:ss AM"), the requesting nurse, the number of
-- lines, the key (and an empty fifth column). Mode 0: the lines of the save
-- with that key (code, description, frequency, quantity, remarks); without a
-- key, the lines of the latest save. Both end with the moment of the save.
-- The two modes return differently typed columns, so each has its own SELECT.
CREATE OR ALTER PROCEDURE dbo.nsc_GetRequestByRevenueID
    @RevenueID varchar(10),
    @IDNum varchar(15),
    @Mode int,
    @TransKey varchar(40) = ''
AS
BEGIN
    SET NOCOUNT ON;
    IF @Mode = 1
    BEGIN
        WITH lines AS (
            SELECT f.RequestDate, f.UserID,
                   ISNULL(f.UserID, '') + '-' + CONVERT(varchar(8), f.RequestDate, 112)
                       + REPLACE(CONVERT(varchar(8), f.RequestDate, 108), ':', '') AS TransKey
            FROM dbo.tbNurseCommunicationFile AS f
            WHERE f.IDNum = LTRIM(RTRIM(@IDNum)) AND f.RevenueID = LTRIM(RTRIM(@RevenueID))
        )
        SELECT CONVERT(varchar(10), t.At, 101) + ' '
                   + RIGHT('0' + CAST((DATEPART(hour, t.At) + 11) % 12 + 1 AS varchar(2)), 2) + ':'
                   + RIGHT(CONVERT(varchar(8), t.At, 108), 5) + ' '
                   + CASE WHEN DATEPART(hour, t.At) < 12 THEN 'AM' ELSE 'PM' END AS Code,
               COALESCE(e.LastName + ', ' + ISNULL(e.FirstName, ''), t.UserID, '') AS Description,
               t.Items AS Frequency, t.TransKey AS Quantity, NULL AS Remarks, t.At AS RequestDate
        FROM (SELECT l.TransKey, MAX(l.RequestDate) AS At, MAX(l.UserID) AS UserID, COUNT(*) AS Items
              FROM lines AS l GROUP BY l.TransKey) AS t
        LEFT JOIN dbo.tbEmployee AS e ON e.EmployeeID = t.UserID
        ORDER BY t.At DESC;
        RETURN;
    END;
    WITH lines AS (
        SELECT f.ItemID, f.Description, f.DosageID, f.Quantity, f.Remarks, f.RequestDate, f.Requestnum,
               ISNULL(f.UserID, '') + '-' + CONVERT(varchar(8), f.RequestDate, 112)
                   + REPLACE(CONVERT(varchar(8), f.RequestDate, 108), ':', '') AS TransKey
        FROM dbo.tbNurseCommunicationFile AS f
        WHERE f.IDNum = LTRIM(RTRIM(@IDNum)) AND f.RevenueID = LTRIM(RTRIM(@RevenueID))
    )
    SELECT l.ItemID AS Code, ISNULL(l.Description, '') AS Description, ISNULL(l.DosageID, '') AS Frequency,
           l.Quantity AS Quantity, ISNULL(l.Remarks, '') AS Remarks, l.RequestDate AS RequestDate
    FROM lines AS l
    WHERE @Mode = 0
      AND l.TransKey = CASE WHEN ISNULL(@TransKey, '') = ''
                            THEN (SELECT TOP (1) k.TransKey FROM lines AS k ORDER BY k.RequestDate DESC)
                            ELSE @TransKey END
    ORDER BY l.RequestDate DESC, ISNULL(TRY_CAST(l.Requestnum AS bigint), 0);
END
GO

-- Stages the patients the station discharged on one day for the discharges
-- report. The report reads the rows of the workstation that staged them, which
-- holds its last prepared list only. Another workstation's list stays (it may
-- be printing); rows without a workstation are an older version's and go too.
CREATE OR ALTER PROCEDURE dbo.nsc_Nurse_dischargeList
    @StationID varchar(10),
    @ReportDate datetime
AS
BEGIN
    SET NOCOUNT ON;
    DELETE FROM dbo.tbNurseDischargeList WHERE HostName = HOST_NAME() OR HostName IS NULL;
    INSERT INTO dbo.tbNurseDischargeList
        (StationID, ReportDate, IDNum, HospNum, PatientName, RoomID, AdmissionDate, DischargeDate, AttendingDoctor,
         DischargedBy, HostName)
    SELECT @StationID,
           CAST(CAST(@ReportDate AS date) AS datetime),
           p.IDNum,
           p.HospNum,
           RTRIM(ISNULL(RTRIM(m.LastName), '') + ', ' + ISNULL(RTRIM(m.FirstName), '') + ' '
                 + ISNULL(RTRIM(m.MiddleName), '')),
           p.RoomID,
           p.AdmissionDate,
           p.DischargeDate,
           CASE WHEN d.DoctorID IS NULL THEN ''
                ELSE RTRIM(ISNULL(RTRIM(d.Lastname), '') + ', ' + ISNULL(RTRIM(d.Firstname), '') + ' '
                           + ISNULL(RTRIM(d.Middlename), '')) END,
           p.DischargedBy,
           HOST_NAME()
    FROM PATIENT_DATA.dbo.tbPatient AS p
    LEFT JOIN PATIENT_DATA.dbo.tbMaster AS m ON m.HospNum = p.HospNum
    LEFT JOIN BUILD_FILE.dbo.tbCoDoctor AS d ON d.DoctorID = p.AttendingDr1
    WHERE p.StationID = @StationID
      AND p.DischargeDate >= CAST(@ReportDate AS date)
      AND p.DischargeDate < DATEADD(day, 1, CAST(@ReportDate AS date));
END
GO

-- The operations posted to an admission that the insurer knows by an RVS
-- code and that are not revoked: what is left of their lines is above 0; a
-- line stored without a quantity counts as one. One row per code. The
-- operation date is the earliest posting that stands: a credit takes off the
-- postings of its own charge slip, earliest first, so an operation revoked
-- and posted again shows the later date, and one posted on two slips and
-- revoked on the later keeps the earlier.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_Get_Patient_CurrentPostedProcedure
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    WITH lines AS (
        SELECT b.ItemID AS ItemID, b.Description AS Description, b.TransDate AS TransDate, b.TransNum AS Seq,
               b.Bill AS Bill, b.IsCredit AS IsCredit, ISNULL(b.ChargeSlip, '') AS ChargeSlip,
               ISNULL(b.Quantity, CASE WHEN b.IsCredit = 1 THEN -1 ELSE 1 END) AS Quantity
        FROM BILLING.dbo.BillLines AS b
        WHERE b.IDNum = LTRIM(RTRIM(@IDNum))
          AND b.ItemID IN (SELECT pr.rvscode FROM MEDICARE.dbo.tbMed_Procedures AS pr)
    ),
    postings AS (
        SELECT l.ItemID AS ItemID, l.ChargeSlip AS ChargeSlip, l.TransDate AS TransDate,
               SUM(l.Quantity) OVER (PARTITION BY l.ItemID, l.ChargeSlip ORDER BY l.TransDate, l.Bill, l.Seq
                                     ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS UpTo
        FROM lines AS l
        WHERE l.IsCredit = 0
    ),
    slipCredits AS (
        SELECT l.ItemID AS ItemID, l.ChargeSlip AS ChargeSlip, -SUM(l.Quantity) AS Credited
        FROM lines AS l
        WHERE l.IsCredit = 1
        GROUP BY l.ItemID, l.ChargeSlip
    ),
    standingPostings AS (
        SELECT p.ItemID AS ItemID, p.TransDate AS TransDate
        FROM postings AS p
        LEFT JOIN slipCredits AS c ON c.ItemID = p.ItemID AND c.ChargeSlip = p.ChargeSlip
        WHERE p.UpTo > ISNULL(c.Credited, 0)
    ),
    operations AS (
        SELECT l.ItemID AS ItemID, MIN(l.Description) AS Description, SUM(l.Quantity) AS Quantity
        FROM lines AS l
        GROUP BY l.ItemID
    ),
    standing AS (
        SELECT o.ItemID AS ItemID, o.Description AS Description,
               (SELECT MIN(p.TransDate) FROM standingPostings AS p WHERE p.ItemID = o.ItemID) AS PostedAt
        FROM operations AS o
        WHERE o.Quantity > 0
    ),
    listed AS (
        SELECT s.ItemID AS ItemID, COALESCE(MIN(pr.Description), s.Description) AS Description,
               CONVERT(varchar(40), CAST(MIN(r.Unit) AS decimal(18, 4))) AS Unit4, s.PostedAt AS PostedAt,
               ISNULL(MIN(k.Amount) - MIN(k.PF), 0) AS HospitalFee, ISNULL(MIN(k.PF), 0) AS ProfessionalFee,
               ISNULL(MIN(k.Package), '') AS CaseRate
        FROM standing AS s
        JOIN MEDICARE.dbo.tbMed_Procedures AS pr ON pr.rvscode = s.ItemID
        LEFT JOIN MEDICARE.dbo.tbmedrvs AS r ON r.node_key = s.ItemID
        LEFT JOIN MEDICARE.dbo.tbMedPackage AS k ON k.PACKAGEID = pr.PackageID
        GROUP BY s.ItemID, s.Description, s.PostedAt
    )
    -- RUV points as a number without trailing zeros or point (2.5000 -> 2.5), '' when none.
    SELECT l.ItemID AS [RVS Code],
           l.Description AS Description,
           ISNULL(REVERSE(SUBSTRING(REVERSE(l.Unit4), PATINDEX('%[^0]%', REVERSE(l.Unit4))
                  + CASE WHEN SUBSTRING(REVERSE(l.Unit4), PATINDEX('%[^0]%', REVERSE(l.Unit4)), 1) = '.' THEN 1 ELSE 0 END,
                  40)), '') AS [RUV Points],
           CONVERT(varchar(10), l.PostedAt, 101) AS [Operation Date],
           l.HospitalFee AS [Hospital Fee],
           l.ProfessionalFee AS [Professional Fee],
           l.CaseRate AS [Case Rate]
    FROM listed AS l
    ORDER BY l.PostedAt, l.ItemID;
END
GO

-- What the stay still owes for the television remote control (item ICRC):
-- its charges less its credits, on either bill. Always one row.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_Check_RemoteControl_Charges
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT ISNULL(SUM(b.Amount), 0) AS Amount
    FROM BILLING.dbo.BillLines AS b
    WHERE b.IDNum = @IDNum AND b.ItemID = 'ICRC';
END
GO

-- What the stay's medicine list still holds of the item: issued, less what
-- was administered, what was set aside as unused and what went back (the
-- pharmacy's credits on the issue's charge slip), slip by slip. Only kind 2 (the
-- pharmacy request's check) is sent. No row when the item was never issued.
CREATE OR ALTER PROCEDURE dbo.nsc_Check_NotAdministeredMeds
    @IDNum varchar(15),
    @ItemID varchar(20),
    @Kind int = 2
AS
BEGIN
    SET NOCOUNT ON;
    SELECT CASE WHEN SUM(l.Held) > 0 THEN SUM(l.Held) ELSE 0 END AS Unused
    FROM (SELECT CASE WHEN g.Remaining + g.Credited > 0 THEN g.Remaining + g.Credited ELSE 0 END AS Held
          FROM (SELECT m.RefNum AS RefNum,
                       SUM(ISNULL(m.QtyIssued, 0) - ISNULL(m.QtyAdministered, 0) - ISNULL(m.QtyUnused, 0)) AS Remaining,
                       ISNULL((SELECT SUM(s.Quantity) FROM INVENTORY.dbo.StockCardLines AS s
                               WHERE s.IdNum = @IDNum AND s.ItemId = @ItemID AND s.RefNum = m.RefNum
                                 AND s.Department = 'PH' AND s.IsCredit = 1), 0) AS Credited
                FROM dbo.tbNursePatientMedicines AS m
                WHERE m.IDNum = @IDNum AND m.DrugID = @ItemID
                GROUP BY m.RefNum) AS g) AS l
    HAVING COUNT(*) > 0;
END
GO

-- Brings the stay's medicine list up to date with what the pharmacy issued:
-- one line per issue on the stock card (pharmacy location; credits left out)
-- not listed yet, keyed by the issue's request number (its stock-card line's
-- number where the pharmacy gave none), and on every listed line the unused
-- quantity the station wrote onto the stock card.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO dbo.tbNursePatientMedicines
        (IDNum, HospNum, DrugID, Description, Dosage, QtyIssued, QtyAdministered, RequestNum, QtyReceived, OrderDate,
         QtyUnused, SequenceNumber, RefNum)
    SELECT s.IdNum, s.HospNum, s.ItemId, LTRIM(RTRIM(ISNULL(i.ItemName, '') + ' ' + ISNULL(i.Description, ''))),
           ISNULL((SELECT TOP (1) f.DosageID FROM dbo.tbNurseCommunicationFile AS f
                   WHERE f.Requestnum = s.RequestNum), ''),
           s.Quantity, 0, ISNULL(s.RequestNum, CAST(s.SequenceNumber AS varchar(20))), 0, NULL,
           ISNULL(s.QuantityRec, 0), s.SequenceNumber, s.RefNum
    FROM INVENTORY.dbo.StockCardLines AS s
    LEFT JOIN INVENTORY.dbo.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.LocationID = '20' AND s.Quantity > 0 AND s.IsCredit = 0
      AND NOT EXISTS (SELECT 1 FROM dbo.tbNursePatientMedicines AS m WHERE m.SequenceNumber = s.SequenceNumber);
    UPDATE dbo.tbNursePatientMedicines
    SET QtyUnused = (SELECT ISNULL(s.QuantityRec, 0) FROM INVENTORY.dbo.tbInvStockCard AS s
                     WHERE s.SequenceNumber = dbo.tbNursePatientMedicines.SequenceNumber)
    WHERE IDNum = LTRIM(RTRIM(@IDNum))
      AND EXISTS (SELECT 1 FROM INVENTORY.dbo.tbInvStockCard AS s
                  WHERE s.SequenceNumber = dbo.tbNursePatientMedicines.SequenceNumber
                    AND ISNULL(s.QuantityRec, 0) <> ISNULL(dbo.tbNursePatientMedicines.QtyUnused, 0));
END
GO

-- The stay's medicine list, one row per issue, by position: code,
-- description, dosage, quantity issued, administered, request number,
-- received from the patient, doctor's order date, unused, the issue's
-- stock-card line (number, reference), and last what is left of the issue
-- after the returns and cancellations on its slip, counted under the
-- pharmacy (the list holds the pharmacy's issues; a supply room's issue of
-- the item on the same slip is not theirs). Where one slip issued the item
-- more than once, what is left goes to its earliest issues first; an issue
-- whose slip has no line of the item on the card keeps its quantity.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_Nurse_GetPatientMedicines
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT m.DrugID AS Code, m.Description AS Description, ISNULL(m.Dosage, '') AS Dosage, m.QtyIssued AS Qty,
           ISNULL(m.QtyAdministered, 0) AS Administered, m.RequestNum AS Requestnum,
           ISNULL(m.QtyReceived, 0) AS QtyReceived, m.OrderDate AS OrderDate, ISNULL(m.QtyUnused, 0) AS Unused,
           m.SequenceNumber AS SequenceNumber, m.RefNum AS RefNum,
           CASE WHEN m.OnCard IS NULL THEN m.QtyIssued
                WHEN m.OnCard - m.IssuedBefore < ISNULL(m.QtyIssued, 0)
                    THEN CASE WHEN m.OnCard - m.IssuedBefore > 0 THEN m.OnCard - m.IssuedBefore ELSE 0 END
                ELSE CASE WHEN ISNULL(m.QtyIssued, 0) > 0 THEN ISNULL(m.QtyIssued, 0) ELSE 0 END
           END AS QtyLeft
    FROM (SELECT n.DrugID, n.Description, n.Dosage, n.QtyIssued, n.QtyAdministered, n.RequestNum, n.QtyReceived,
                 n.OrderDate, n.QtyUnused, n.SequenceNumber, n.RefNum,
                 (SELECT SUM(s.Quantity) FROM INVENTORY.dbo.StockCardLines AS s
                  WHERE s.IdNum = n.IDNum AND s.ItemId = n.DrugID AND s.RefNum = n.RefNum
                    AND s.Department = 'PH') AS OnCard,
                 ISNULL((SELECT SUM(ISNULL(x.QtyIssued, 0)) FROM dbo.tbNursePatientMedicines AS x
                         WHERE x.IDNum = n.IDNum AND x.DrugID = n.DrugID AND x.RefNum = n.RefNum
                           AND x.SequenceNumber < n.SequenceNumber), 0) AS IssuedBefore
          FROM dbo.tbNursePatientMedicines AS n
          WHERE n.IDNum = LTRIM(RTRIM(@IDNum))) AS m
    ORDER BY m.SequenceNumber;
END
GO

-- One administration under a new transaction number, counted once on the
-- stay's medicine list: a request issued in more than one line takes it on
-- one line, the first issued that still holds the quantity, else the one with
-- the most left. Returns the number it took (TransNum), which the caller
-- stamps on the rows it writes with the administration in its transaction: a
-- number the caller read itself before the call holds no lock, and another
-- workstation's administration may take it first.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_Nurse_Save_Patient_AdministeredMedicines
    @IDNum varchar(15),
    @DrugID varchar(20),
    @Quantity decimal(18, 4),
    @RequestNum varchar(20),
    @AdministeredDate datetime,
    @UserID varchar(10),
    @EnteredBy varchar(10),
    @TransRequestNum varchar(20),
    @Remarks varchar(max)
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @TransNum int;

    -- UPDLOCK, HOLDLOCK: a locking read of the last number (under
    -- READ_COMMITTED_SNAPSHOT too) whose range lock keeps every other
    -- administration's number waiting until the caller's transaction ends.
    BEGIN TRANSACTION;
    SELECT @TransNum = ISNULL(MAX(a.TransNum), 0) + 1
    FROM dbo.tbNurse_AdministeredMedicines AS a WITH (UPDLOCK, HOLDLOCK);
    INSERT INTO dbo.tbNurse_AdministeredMedicines
        (TransNum, IDNum, DrugID, Quantity, RequestNum, AdministeredDate, UserID, EnteredBy, TransRequestNum, Remarks,
         EnteredDate)
    VALUES (@TransNum, LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@DrugID)), @Quantity, LTRIM(RTRIM(@RequestNum)),
            @AdministeredDate, @UserID, @EnteredBy, LTRIM(RTRIM(@TransRequestNum)), @Remarks, GETDATE());
    UPDATE dbo.tbNursePatientMedicines
    SET QtyAdministered = ISNULL(QtyAdministered, 0) + @Quantity
    WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND DrugID = LTRIM(RTRIM(@DrugID)) AND RequestNum = LTRIM(RTRIM(@RequestNum))
      AND ISNULL(SequenceNumber, -1) = (
        SELECT TOP (1) ISNULL(x.SequenceNumber, -1)
        FROM dbo.tbNursePatientMedicines AS x
        WHERE x.IDNum = LTRIM(RTRIM(@IDNum)) AND x.DrugID = LTRIM(RTRIM(@DrugID))
          AND x.RequestNum = LTRIM(RTRIM(@RequestNum))
        ORDER BY CASE WHEN ISNULL(x.QtyIssued, 0) - ISNULL(x.QtyAdministered, 0) >= @Quantity THEN 1 ELSE 0 END DESC,
                 CASE WHEN ISNULL(x.QtyIssued, 0) - ISNULL(x.QtyAdministered, 0) >= @Quantity THEN x.SequenceNumber END,
                 ISNULL(x.QtyIssued, 0) - ISNULL(x.QtyAdministered, 0) DESC, x.SequenceNumber);
    COMMIT TRANSACTION;

    SELECT @TransNum AS TransNum;
END
GO

-- One charge line posted to the account under its charge slip: the
-- in-patient bill for a stay, the out-patient bill for a visit (a number
-- ending in B), whatever patient type the caller sends. A quantity such as
-- 1/2 is taken as its value.
CREATE OR ALTER PROCEDURE dbo.nsc_Nurse_AppendCharging
    @HospNum varchar(15),
    @IDNum varchar(15),
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @TransDate datetime,
    @RevenueID varchar(10),
    @RecordStatus varchar(1),
    @UserID varchar(10),
    @Description varchar(255),
    @PatientType varchar(1),
    @DrCr varchar(1),
    @RoomID varchar(10),
    @StationID varchar(10),
    @DoctorCode varchar(10),
    @ChargeSlip varchar(20),
    @ARCode varchar(20),
    @DoctorName varchar(100) = '',
    @PackageID varchar(20) = ''
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Slash int = CHARINDEX('/', @Quantity);
    DECLARE @Qty decimal(38, 10) =
        CASE WHEN @Slash > 0 AND CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4)) <> 0
             THEN CAST(LEFT(@Quantity, @Slash - 1) AS decimal(18, 4)) / CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4))
             ELSE CAST(@Quantity AS decimal(18, 4)) END;
    INSERT INTO BILLING.dbo.tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount,
        TransDate, UserID, StationID, RoomID, ARCode, DoctorCode, DoctorName, PackageID, PatientType, TransType, DrCr)
    SELECT LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@ChargeSlip)), LTRIM(RTRIM(@RevenueID)),
           LTRIM(RTRIM(@ItemID)), @Description, @Qty, CAST(@Amount AS decimal(19, 4)), @TransDate, @UserID,
           LTRIM(RTRIM(@StationID)), @RoomID, LTRIM(RTRIM(@ARCode)), LTRIM(RTRIM(@DoctorCode)), @DoctorName,
           NULLIF(LTRIM(RTRIM(@PackageID)), ''), @PatientType, @RecordStatus, @DrCr
    WHERE RIGHT(UPPER(LTRIM(RTRIM(@IDNum))), 1) <> 'B';
    INSERT INTO BILLING.dbo.tbBillOPDailyOut (IDNum, HospNum, Refnum, ChargeSlip, RevenueID, ItemID, Description,
        Quantity, Amount, TransDate, UserID, StationID, RoomID, ARCode, DoctorCode, DoctorName, PackageID, PatientType,
        TransType, DrCr)
    SELECT LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@ChargeSlip)), LTRIM(RTRIM(@ChargeSlip)),
           LTRIM(RTRIM(@RevenueID)), LTRIM(RTRIM(@ItemID)), @Description, @Qty, CAST(@Amount AS decimal(19, 4)),
           @TransDate, @UserID, LTRIM(RTRIM(@StationID)), @RoomID, LTRIM(RTRIM(@ARCode)), LTRIM(RTRIM(@DoctorCode)),
           @DoctorName, NULLIF(LTRIM(RTRIM(@PackageID)), ''), @PatientType, @RecordStatus, @DrCr
    WHERE RIGHT(UPPER(LTRIM(RTRIM(@IDNum))), 1) = 'B';
END
GO

-- The credit of a posted charge line: the same line under the same slip with
-- its quantity and amount negated, the supervisor and the reason kept with
-- it; on the bill the charge went to (a visit's number ends in B).
CREATE OR ALTER PROCEDURE dbo.nsc_Nurse_UpdateCharging
    @HospNum varchar(15),
    @IDNum varchar(15),
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @TransDate datetime,
    @RevenueID varchar(10),
    @UserID varchar(10),
    @PatientType varchar(1),
    @DrCr varchar(1),
    @RoomID varchar(10),
    @ChargeSlip varchar(20),
    @ARCode varchar(20),
    @SupervisorID varchar(10),
    @Remarks varchar(500)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO BILLING.dbo.tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount,
        TransDate, UserID, StationID, RoomID, ARCode, PatientType, DrCr, SupervisorID, Remarks)
    SELECT LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@ChargeSlip)), LTRIM(RTRIM(@RevenueID)),
           LTRIM(RTRIM(@ItemID)),
           (SELECT TOP (1) b.Description FROM BILLING.dbo.tbBillDailyBill AS b
            WHERE b.IDNum = LTRIM(RTRIM(@IDNum)) AND b.Refnum = LTRIM(RTRIM(@ChargeSlip))
              AND b.ItemID = LTRIM(RTRIM(@ItemID)) AND b.RevenueID = LTRIM(RTRIM(@RevenueID))),
           -ABS(CAST(@Quantity AS decimal(18, 4))), -ABS(CAST(@Amount AS decimal(19, 4))), @TransDate, @UserID,
           (SELECT TOP (1) b.StationID FROM BILLING.dbo.tbBillDailyBill AS b
            WHERE b.IDNum = LTRIM(RTRIM(@IDNum)) AND b.Refnum = LTRIM(RTRIM(@ChargeSlip))
              AND b.ItemID = LTRIM(RTRIM(@ItemID))),
           @RoomID, LTRIM(RTRIM(@ARCode)), @PatientType, @DrCr, NULLIF(LTRIM(RTRIM(@SupervisorID)), ''), @Remarks
    WHERE RIGHT(UPPER(LTRIM(RTRIM(@IDNum))), 1) <> 'B';
    INSERT INTO BILLING.dbo.tbBillOPDailyOut (IDNum, HospNum, Refnum, ChargeSlip, RevenueID, ItemID, Description,
        Quantity, Amount, TransDate, UserID, StationID, RoomID, ARCode, PatientType, DrCr, SupervisorID, Remarks)
    SELECT LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@ChargeSlip)), LTRIM(RTRIM(@ChargeSlip)),
           LTRIM(RTRIM(@RevenueID)), LTRIM(RTRIM(@ItemID)),
           (SELECT TOP (1) b.Description FROM BILLING.dbo.tbBillOPDailyOut AS b
            WHERE b.IDNum = LTRIM(RTRIM(@IDNum)) AND b.Refnum = LTRIM(RTRIM(@ChargeSlip))
              AND b.ItemID = LTRIM(RTRIM(@ItemID)) AND b.RevenueID = LTRIM(RTRIM(@RevenueID))),
           -ABS(CAST(@Quantity AS decimal(18, 4))), -ABS(CAST(@Amount AS decimal(19, 4))), @TransDate, @UserID,
           (SELECT TOP (1) b.StationID FROM BILLING.dbo.tbBillOPDailyOut AS b
            WHERE b.IDNum = LTRIM(RTRIM(@IDNum)) AND b.Refnum = LTRIM(RTRIM(@ChargeSlip))
              AND b.ItemID = LTRIM(RTRIM(@ItemID))),
           @RoomID, LTRIM(RTRIM(@ARCode)), @PatientType, @DrCr, NULLIF(LTRIM(RTRIM(@SupervisorID)), ''), @Remarks
    WHERE RIGHT(UPPER(LTRIM(RTRIM(@IDNum))), 1) = 'B';
END
GO

-- One assessment line waiting at the cashier. The description is the item's
-- own name, found by its department: a doctor, a stock item, another revenue
-- item, or an exam of the department's own list.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_CCU_AssessmentEntry
    @HospNum varchar(15),
    @IDNum varchar(15),
    @PatientName varchar(100),
    @AssessDate datetime,
    @ItemID varchar(20),
    @Quantity varchar(30),
    @AssessNum varchar(20),
    @Amount varchar(30),
    @UserID varchar(10),
    @RevenueID varchar(10),
    @DoctorCode varchar(10),
    @DoctorName varchar(100),
    @Remarks varchar(500) = '',
    @SpecimenID varchar(10) = ''
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Item varchar(20) = LTRIM(RTRIM(@ItemID));
    DECLARE @Dept varchar(10) = LTRIM(RTRIM(@RevenueID));
    DECLARE @Slash int = CHARINDEX('/', @Quantity);
    DECLARE @Qty decimal(38, 10) =
        CASE WHEN @Slash > 0 AND CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4)) <> 0
             THEN CAST(LEFT(@Quantity, @Slash - 1) AS decimal(18, 4)) / CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4))
             ELSE CAST(@Quantity AS decimal(18, 4)) END;
    INSERT INTO dbo.tbCCUAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, Description, Quantity, AssessNum,
        Amount, UserID, RevenueID, DoctorCode, DoctorName, Remarks, SpecimenID, StationID, Status)
    SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)), @PatientName, @AssessDate, @Item,
           COALESCE(
               CASE WHEN UPPER(@Dept) = 'MD' THEN
                   (SELECT LTRIM(RTRIM(d.Lastname)) + ', ' + LTRIM(RTRIM(d.Firstname)) FROM BUILD_FILE.dbo.tbCoDoctor AS d
                    WHERE d.DoctorID = @Item) END,
               (SELECT i.ItemName FROM INVENTORY.dbo.tbInvItem AS i
                JOIN BUILD_FILE.dbo.tbCoRevenueCode AS r ON r.RevenueID = @Dept AND ISNULL(r.LocationID, '') <> ''
                WHERE i.ItemID = @Item),
               (SELECT o.OtherRevenue FROM BUILD_FILE.dbo.tbCoOtherRevenue AS o
                WHERE o.OtherRevenueID = @Item AND o.OtherSectionID = @Dept),
               CASE UPPER(@Dept)
                   WHEN 'LB' THEN (SELECT e.LabExam FROM BUILD_FILE.dbo.tbCoLabExam AS e WHERE e.LabexamID = @Item)
                   WHEN 'XR' THEN (SELECT e.XrayExam FROM BUILD_FILE.dbo.tbCoXrayExam AS e WHERE e.XrayexamID = @Item)
                   WHEN 'US' THEN (SELECT e.UltraExam FROM BUILD_FILE.dbo.tbCoUltraExam AS e WHERE e.UltraexamID = @Item)
                   WHEN 'CT' THEN (SELECT e.CTExam FROM BUILD_FILE.dbo.tbCoCTExam AS e WHERE e.CtExamID = @Item)
                   WHEN 'HS' THEN (SELECT e.HSExam FROM BUILD_FILE.dbo.tbCoHSExam AS e WHERE e.HSExamID = @Item)
                   WHEN 'NU' THEN (SELECT e.NuclearExam FROM BUILD_FILE.dbo.tbCoNucExam AS e WHERE e.NucExamID = @Item)
                   WHEN 'PT' THEN (SELECT e.PTExam FROM BUILD_FILE.dbo.tbCoPTExam AS e WHERE e.PTExamID = @Item)
                   WHEN 'PA' THEN (SELECT e.RTSExam FROM BUILD_FILE.dbo.tbCoRTSExam AS e WHERE e.RTSExamID = @Item)
               END,
               @Item),
           @Qty, LTRIM(RTRIM(@AssessNum)), CAST(@Amount AS decimal(19, 4)), @UserID, @Dept,
           NULLIF(LTRIM(RTRIM(@DoctorCode)), ''), NULLIF(LTRIM(RTRIM(@DoctorName)), ''), NULLIF(@Remarks, ''),
           NULLIF(LTRIM(RTRIM(@SpecimenID)), ''), NULL, 'Pending';
END
GO

-- When the item was processed by its department or posted to the account
-- today (server day): the latest such time; no row otherwise. Credit lines
-- (revocations, returns, cancellations), whatever sign they were stored with,
-- do not count as postings.
CREATE OR ALTER PROCEDURE dbo.nsc_Nurse_CheckExam_Posted
    @IDNum varchar(15),
    @ItemID varchar(20),
    @RevenueID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT TOP (1) x.ProcessDate
    FROM (
        SELECT f.ProcessDate AS ProcessDate
        FROM dbo.tbNurseCommunicationFile AS f
        WHERE f.IDNum = @IDNum AND f.ItemID = @ItemID AND f.RevenueID = @RevenueID AND f.RecordStatus = 'X'
          AND CAST(f.ProcessDate AS date) = CAST(GETDATE() AS date)
        UNION ALL
        SELECT b.TransDate
        FROM BILLING.dbo.BillLines AS b
        WHERE b.IDNum = @IDNum AND b.ItemID = @ItemID AND b.RevenueID = @RevenueID AND b.IsCredit = 0
          AND b.Quantity > 0 AND CAST(b.TransDate AS date) = CAST(GETDATE() AS date)
        UNION ALL
        SELECT s.TransDate
        FROM INVENTORY.dbo.StockCardLines AS s
        WHERE s.IdNum = @IDNum AND s.ItemId = @ItemID AND s.RevenueID = @RevenueID AND s.IsCredit = 0
          AND s.Quantity > 0 AND CAST(s.TransDate AS date) = CAST(GETDATE() AS date)
    ) AS x
    ORDER BY x.ProcessDate DESC;
END
GO
