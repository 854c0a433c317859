-- Demo hospital: what the Send Requests tab's lists meet when the nurse ticks an examination.

-- A bedside laboratory test that takes no specimen (every other one takes one or several:
-- random blood sugar, potassium and troponin take two).
INSERT INTO build_file.tbCoLabExam (LabexamID, LabExam, SectionCode, stat, Isprocedure, Openquantity, MaxQty, IsProfile, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status, Common) VALUES
 ('BLT', 'BLEEDING TIME', 'HEM', '', 0, 0, 1, 0, 120, 130, 145, 155, 170, 180, 200, 215, 'A', 'Y');

-- DELA CRUZ: C-reactive protein requested an hour ago and still pending; potassium done by
-- the laboratory this morning (ticking it again asks whether to repeat it).
INSERT INTO station.tbNurseCommunicationFile (Requestnum, IDNum, HospNum, PatientType, RevenueID, ItemID, Description, Amount, Quantity, SectionID, SpecimenID, RequestDate, DoctorCode, DoctorName, UserID, Remarks, StationID, Stat, RecordStatus, ProcessDate, ProcessBy)
SELECT '879901', '2510231', '00087215', 'I', 'LB', 'CRP', e.LabExam, e.RateE, 1, 'SER', 'SER',
       strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-1 hours', '-0 minutes'), 'D001', 'CRUZ, JUAN', 'NURSE1', '', 'CCU', 'N', NULL, NULL, NULL
FROM build_file.tbCoLabExam AS e WHERE e.LabexamID = 'CRP'
UNION ALL
SELECT '879902', '2510231', '00087215', 'I', 'LB', 'K', e.LabExam, e.RateE, 1, 'CHE', 'SER',
       max(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours')),
       'D001', 'CRUZ, JUAN', 'NURSE1', '', 'CCU', 'N', 'X',
       max(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '+1 minutes'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-2 hours')), 'LAB01'
FROM build_file.tbCoLabExam AS e WHERE e.LabexamID = 'K';

-- MERCADO has been cleared by the laboratory (the account itself is still open).
INSERT INTO station.tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate, ClearedBy) VALUES
 ('2510240', 'LB', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-1 hours', '-0 minutes'), 'LAB01');

-- AQUINO's X-ray charges are on cash basis; every other department may charge her account.
-- (PASCUAL, 2510243, is billed already: his account is closed to new requests.)
UPDATE patient_data.tbPatient2 SET OkeyXray = 0 WHERE IDNum = '2510244';
