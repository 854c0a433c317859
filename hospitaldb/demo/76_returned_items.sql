-- Demo hospital: returns on admission 2510231. One return posted under credit memo
-- 100229 (an aspirin and an atorvastatin tablet back from charge slip PH2231) with its
-- stock-card lines (negative, as the return window stores them), pharmacy records,
-- bill adjustments and slip lines; one request sent to the pharmacy and still pending
-- (two metoprolol tablets of PH2264, credit memo 100230); and an earlier request that
-- the station revoked.
INSERT INTO inventory.tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, Quantity, QuantityIssued, Amount, UserID, DoctorCode, Remarks, LocationID, CreditMemoNum, RoomID, TransKind, RevenueID, TransType, PatientType, ReturnedBy)
SELECT p.HospNum, p.IDNum, i.ItemID, strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+10 hours', '+30 minutes'), 'PH2231', -1, 4, -i.SellingPriceIn, 'NURSE1', p.AttendingDr1, 'Discontinued by the attending physician', '20', '100229', p.RoomID, 1, 'PC', 'C', 'I', 'NURSE1'
FROM patient_data.tbPatient AS p, inventory.tbInvItem AS i WHERE p.IDNum = '2510231' AND i.ItemID IN ('D0001', 'D0004');

INSERT INTO inventory.TBPHARMACOMMUNICATION (HospNum, IDNum, RevenueID, ItemID, Description, QuantityIssued, QuantityReturned, Amount, ChargeSlip, CreditMemo, Remarks, UserID, StationID, Reason, RequestDate, RecordStatus)
SELECT p.HospNum, p.IDNum, 'PC', s.ItemId, i.ItemName, 4, 1, abs(s.Amount), 'PH2231', '100229', '', 'NURSE1', 'CCU', 'Discontinued by the attending physician', s.TransDate, NULL
FROM inventory.tbInvStockCard AS s JOIN patient_data.tbPatient AS p ON p.IDNum = s.IdNum JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
WHERE s.CreditMemoNum = '100229';

INSERT INTO billing.tbBillAdjustInfo (IDNum, RevenueID, ItemID, Amount, SupervisorID, Quantity, Refnum, Remarks, TransDate)
SELECT s.IdNum, 'PC', s.ItemId, abs(s.Amount), '', 1, '100229', 'Discontinued by the attending physician', s.TransDate
FROM inventory.tbInvStockCard AS s WHERE s.CreditMemoNum = '100229';

INSERT INTO inventory.tbInvCMPrint (UserID, IdNum, RefNum, Description, Quantity, Amount, ChargeSlip, QuantityIssued, TransDate)
SELECT 'NURSE1', s.IdNum, '100229', g.GenericName || ' ' || i.Description || ' (' || i.ItemName || ')', 1, -abs(s.Amount), 'PH2231', 0, s.TransDate
FROM inventory.tbInvStockCard AS s JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId JOIN inventory.tbInvGeneric AS g ON g.GenericID = i.GenericID
WHERE s.CreditMemoNum = '100229' ORDER BY s.SequenceNumber;

INSERT INTO inventory.TBPHARMACOMMUNICATION (HospNum, IDNum, RevenueID, ItemID, Description, QuantityIssued, QuantityReturned, Amount, ChargeSlip, CreditMemo, Remarks, UserID, StationID, Reason, RequestDate, RecordStatus)
SELECT p.HospNum, p.IDNum, 'PC', i.ItemID, i.ItemName, 8, 2, i.SellingPriceIn * 2, 'PH2264', '100230', '', 'NURSE2', 'CCU', 'Shifted to carvedilol', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours'), NULL
FROM patient_data.tbPatient AS p, inventory.tbInvItem AS i WHERE p.IDNum = '2510231' AND i.ItemID = 'D0005'
UNION ALL
SELECT p.HospNum, p.IDNum, 'PC', i.ItemID, i.ItemName, 4, 1, i.SellingPriceIn, 'PH2231', '100228', '', 'NURSE2', 'CCU', '', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+16 hours'), 'R'
FROM patient_data.tbPatient AS p, inventory.tbInvItem AS i WHERE p.IDNum = '2510231' AND i.ItemID = 'D0002';
UPDATE inventory.tbInvItem SET ClassificationCode = 'I' WHERE Classification = 'Intravenous fluid';
