-- What a bill line counts for. Both bills hold charges and credits (DrCr C,
-- a revocation) of the same item under the same slip; a credit counts once
-- and against the charge, whatever sign the program or a hospital's billing
-- office stored it with. Any other line (D, empty, or P, which the billing
-- office's fund and payment lines carry) counts as stored. Every reader of
-- the bills' figures reads them here: BillLines (InPatientBillLines,
-- OutPatientBillLines) line by line. What is left of a posted line is the sum
-- of the lines of its key (account, slip, department, item), which the verify
-- procedures take with the key first so that the bills' indexes serve it.
--
-- The rule stands in bill_in_counted and bill_op_counted, once per bill over
-- the bill's own table: SQLite reads a group of the union of both bills whole
-- for any one line, where a group per bill keeps the bill's indexes. The
-- views the program reads begin with an arm that yields no row and gives each
-- column its declared type (SQLite types a union's columns by its first arm),
-- so that amounts stay money wherever they are shown.

CREATE TEMP VIEW bill_in_counted AS
SELECT 'I' AS Bill, b.TransNum AS TransNum, b.IDNum AS IDNum, b.HospNum AS HospNum, b.Refnum AS Refnum,
       b.Refnum AS ChargeSlip, b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Description AS Description,
       CASE WHEN b.DrCr = 'C' THEN -abs(b.Quantity) ELSE b.Quantity END AS Quantity,
       CASE WHEN b.DrCr = 'C' THEN -abs(b.Amount) ELSE b.Amount END AS Amount,
       CASE WHEN b.DrCr = 'C' THEN 1 ELSE 0 END AS IsCredit,
       b.TransDate AS TransDate, b.UserID AS UserID, b.StationID AS StationID, b.RoomID AS RoomID,
       b.ARCode AS ARCode, b.DoctorCode AS DoctorCode, b.DoctorName AS DoctorName, b.PackageID AS PackageID,
       b.PatientType AS PatientType, b.TransType AS TransType, b.DrCr AS DrCr, b.LGRP AS LGRP,
       b.EntryType AS EntryType, b.SupervisorID AS SupervisorID, b.Remarks AS Remarks
FROM billing.tbBillDailyBill AS b;

-- An out-patient line without a slip of its own counts under its reference.
CREATE TEMP VIEW bill_op_counted AS
SELECT 'O' AS Bill, o.TransNum AS TransNum, o.IDNum AS IDNum, o.HospNum AS HospNum, o.Refnum AS Refnum,
       IFNULL(o.ChargeSlip, o.Refnum) AS ChargeSlip, o.RevenueID AS RevenueID, o.ItemID AS ItemID,
       o.Description AS Description,
       CASE WHEN o.DrCr = 'C' THEN -abs(o.Quantity) ELSE o.Quantity END AS Quantity,
       CASE WHEN o.DrCr = 'C' THEN -abs(o.Amount) ELSE o.Amount END AS Amount,
       CASE WHEN o.DrCr = 'C' THEN 1 ELSE 0 END AS IsCredit,
       o.TransDate AS TransDate, o.UserID AS UserID, o.StationID AS StationID, o.RoomID AS RoomID,
       o.ARCode AS ARCode, o.DoctorCode AS DoctorCode, o.DoctorName AS DoctorName, o.PackageID AS PackageID,
       o.PatientType AS PatientType, o.TransType AS TransType, o.DrCr AS DrCr, o.LGRP AS LGRP,
       o.EntryType AS EntryType, o.SupervisorID AS SupervisorID, o.Remarks AS Remarks
FROM billing.tbBillOPDailyOut AS o;

-- The typed arm: no row.
CREATE TEMP VIEW bill_typed AS
SELECT b.DrCr AS Bill, b.TransNum AS TransNum, b.IDNum AS IDNum, b.HospNum AS HospNum, b.Refnum AS Refnum,
       b.Refnum AS ChargeSlip, b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Description AS Description,
       b.Quantity AS Quantity, b.Amount AS Amount, b.TransNum AS IsCredit, b.TransDate AS TransDate,
       b.UserID AS UserID, b.StationID AS StationID, b.RoomID AS RoomID, b.ARCode AS ARCode,
       b.DoctorCode AS DoctorCode, b.DoctorName AS DoctorName, b.PackageID AS PackageID,
       b.PatientType AS PatientType, b.TransType AS TransType, b.DrCr AS DrCr, b.LGRP AS LGRP,
       b.EntryType AS EntryType, b.SupervisorID AS SupervisorID, b.Remarks AS Remarks
FROM billing.tbBillDailyBill AS b WHERE 0;

-- Every line of the in-patient bill, counted: a credit negative, a charge as posted.
CREATE TEMP VIEW "billing$InPatientBillLines" AS
SELECT * FROM bill_typed UNION ALL SELECT * FROM bill_in_counted;

-- Every line of the out-patient bill, counted alike.
CREATE TEMP VIEW "billing$OutPatientBillLines" AS
SELECT * FROM bill_typed UNION ALL SELECT * FROM bill_op_counted;

-- Every line of both bills, counted; Bill says which bill holds it (I or O).
CREATE TEMP VIEW "billing$BillLines" AS
SELECT * FROM bill_typed UNION ALL SELECT * FROM bill_in_counted UNION ALL SELECT * FROM bill_op_counted;
