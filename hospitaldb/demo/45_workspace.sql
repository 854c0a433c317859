-- Demo hospital: the television remote control lent to the rooms, and one patient who still
-- owes it (the discharge order waits until it is credited).
INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose, RateA, Status) VALUES
 ('ICRC', 'TV REMOTE CONTROL, DEPOSIT', 'IC', '0', 250, 'A');

INSERT INTO billing.tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, StationID, RoomID, ARCode, PatientType, DrCr, EntryType)
SELECT p.IDNum, p.HospNum, 'C1037A', 'IC', 'ICRC', 'TV REMOTE CONTROL, DEPOSIT', 1, 250,
       strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+12 hours', '+0 minutes'),
       'NURSE2', 'CCU', p.RoomID, '1210-IC-01', 'I', 'D', NULL
FROM patient_data.tbPatient AS p WHERE p.IDNum = '2510236';
