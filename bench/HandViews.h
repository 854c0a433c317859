#pragma once
// The views of the bills and the stock card as the embedded server wrote them
// in SQLite by hand before it read them from the SQL Server scripts: the
// baseline the T-SQL views are timed against. Their names carry "Hand".
inline const char* const kHandViews = R"HANDVIEWS(

CREATE TEMP VIEW hand_bill_in_counted AS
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

CREATE TEMP VIEW hand_bill_op_counted AS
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

CREATE TEMP VIEW hand_bill_typed AS
SELECT b.DrCr AS Bill, b.TransNum AS TransNum, b.IDNum AS IDNum, b.HospNum AS HospNum, b.Refnum AS Refnum,
       b.Refnum AS ChargeSlip, b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Description AS Description,
       b.Quantity AS Quantity, b.Amount AS Amount, b.TransNum AS IsCredit, b.TransDate AS TransDate,
       b.UserID AS UserID, b.StationID AS StationID, b.RoomID AS RoomID, b.ARCode AS ARCode,
       b.DoctorCode AS DoctorCode, b.DoctorName AS DoctorName, b.PackageID AS PackageID,
       b.PatientType AS PatientType, b.TransType AS TransType, b.DrCr AS DrCr, b.LGRP AS LGRP,
       b.EntryType AS EntryType, b.SupervisorID AS SupervisorID, b.Remarks AS Remarks
FROM billing.tbBillDailyBill AS b WHERE 0;

CREATE TEMP VIEW "billing$HandInPatientBillLines" AS
SELECT * FROM hand_bill_typed UNION ALL SELECT * FROM hand_bill_in_counted;

CREATE TEMP VIEW "billing$HandOutPatientBillLines" AS
SELECT * FROM hand_bill_typed UNION ALL SELECT * FROM hand_bill_op_counted;

CREATE TEMP VIEW "billing$HandBillLines" AS
SELECT * FROM hand_bill_typed UNION ALL SELECT * FROM hand_bill_in_counted UNION ALL SELECT * FROM hand_bill_op_counted;

CREATE TEMP VIEW hand_stock_counted AS
SELECT s.SequenceNumber AS SequenceNumber, s.HospNum AS HospNum, s.IdNum AS IdNum, s.ItemId AS ItemId,
       s.TransDate AS TransDate, s.RefNum AS RefNum,
       CASE WHEN s.TransType IN ('C', 'D') THEN -abs(s.Quantity) ELSE s.Quantity END AS Quantity,
       CASE WHEN s.TransType IN ('C', 'D') THEN -abs(s.Amount) ELSE s.Amount END AS Amount,
       CASE WHEN s.TransType IN ('C', 'D') THEN 1 ELSE 0 END AS IsCredit,
       s.QuantityIssued AS QuantityIssued, s.UserID AS UserID, s.DoctorCode AS DoctorCode,
       s.LocationID AS LocationID, s.RoomID AS RoomID, s.RevenueID AS RevenueID, s.TransType AS TransType,
       s.PatientType AS PatientType, s.TransKind AS TransKind, s.PackageID AS PackageID,
       s.CreditMemoNum AS CreditMemoNum, s.QuantityRec AS QuantityRec, s.HomeMeds AS HomeMeds,
       s.Remarks AS Remarks, s.RequestNum AS RequestNum, s.ReturnedBy AS ReturnedBy,
       CASE WHEN s.RevenueID IN ('CS', 'CC') THEN 'CS' WHEN s.RevenueID IN ('PH', 'PC') THEN 'PH'
            ELSE s.RevenueID END COLLATE TSQL AS Department
FROM inventory.tbInvStockCard AS s;

CREATE TEMP VIEW hand_stock_typed AS
SELECT s.SequenceNumber AS SequenceNumber, s.HospNum AS HospNum, s.IdNum AS IdNum, s.ItemId AS ItemId,
       s.TransDate AS TransDate, s.RefNum AS RefNum, s.Quantity AS Quantity, s.Amount AS Amount,
       s.TransKind AS IsCredit, s.QuantityIssued AS QuantityIssued, s.UserID AS UserID, s.DoctorCode AS DoctorCode,
       s.LocationID AS LocationID, s.RoomID AS RoomID, s.RevenueID AS RevenueID, s.TransType AS TransType,
       s.PatientType AS PatientType, s.TransKind AS TransKind, s.PackageID AS PackageID,
       s.CreditMemoNum AS CreditMemoNum, s.QuantityRec AS QuantityRec, s.HomeMeds AS HomeMeds,
       s.Remarks AS Remarks, s.RequestNum AS RequestNum, s.ReturnedBy AS ReturnedBy, s.RevenueID AS Department
FROM inventory.tbInvStockCard AS s WHERE 0;

CREATE TEMP VIEW "inventory$HandStockCardLines" AS
SELECT * FROM hand_stock_typed UNION ALL SELECT * FROM hand_stock_counted;
)HANDVIEWS";
