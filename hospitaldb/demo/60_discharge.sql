-- Demo hospital: discharge orders the station has saved, that billing is working on and
-- that billing sent back (the sent and forwarded ones are with the day's activity).
INSERT INTO station.TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, OrderedDate, BillUpTo, OperationDate, procedures, FinalDiagnosis, medicalfees, Remarks, Noticedate, UserID, PatientName, PatientType, AutoOrderTime, DateCleared, GoodUpTo, ClearedBy) VALUES
 ('2510253', 'S', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours', '-0 minutes'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day'), NULL, 'NONE', 'CONGESTIVE HEART FAILURE, NYHA III', 'CRUZ, JUAN - 8000', 'For completion of fees', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours', '-0 minutes'), 'NURSE1', NULL, 'I', 0, NULL, NULL, NULL),
 ('2510256', 'P', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-6 hours', '-0 minutes'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+9 hours', '+30 minutes'), 'PERICARDIOCENTESIS', 'PERICARDIAL EFFUSION WITH TAMPONADE, S/P PERICARDIOCENTESIS', 'SANTIAGO, RAMON - 25000', '', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-6 hours', '-0 minutes'), 'NURSE2', NULL, 'I', 0, NULL, NULL, NULL),
 ('2510258', 'R', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-7 hours', '-0 minutes'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day'), NULL, '', 'COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK', 'AQUINO, BEATRIZ - 3000', 'Returned: fees incomplete', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-7 hours', '-0 minutes'), 'NURSE1', NULL, 'I', 0, NULL, NULL, NULL);

-- The station bills the insurer by case rates with ICD-10 final diagnoses and a billing checklist.
UPDATE patient_data.tbHospitalInfo SET UseICDNurseDischarge = 1, IsAllowBillingCheckListEntry = 1;

-- Final diagnoses of a patient not yet tagged with a case rate, and the saved order of the
-- patient above: its diagnoses tagged first and second case rate and its doctors' fees.
INSERT INTO patient_data.TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) VALUES
 ('2510244', 'I48.9', 1, 'Y'),
 ('2510244', 'I50.1', 2, 'N'),
 ('2510244', 'I10', 3, 'N'),
 ('2510244', 'E11.9', 4, 'N'),
 ('2510253', 'I50.0', 1, 'Y'),
 ('2510253', 'I48.9', 2, 'N'),
 ('2510253', 'N18.5', 3, 'N');
INSERT INTO station.tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDescription, RVSDescription) VALUES
 ('2510253', '1', '', 'I50.0', 'CONGESTIVE HEART FAILURE', ''),
 ('2510253', '2', '', 'I48.9', 'ATRIAL FIBRILLATION', ''),
 ('2510253', '', '', 'N18.5', 'CHRONIC KIDNEY DISEASE, STAGE 5', '');
INSERT INTO station.TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES
 ('2510253', 'D002', 'REYES, MARIA CRISTINA LOPEZ', 4500, 1, '1'),
 ('2510253', 'D004', 'VILLANUEVA, ELENA MARQUEZ', 4800, 1, '2'),
 ('2510253', '0', 'DR. OCAMPO (VISITING)', 2000, 1, NULL);

-- An angioplasty posted to the first patient's account, saved as her second case rate.
INSERT INTO billing.tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, StationID, RoomID, PatientType, DrCr)
SELECT p.IDNum, p.HospNum, 'OR2510', 'OR', '92920', 'PERCUTANEOUS CORONARY INTERVENTION, SINGLE VESSEL', 1, 180000,
       strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+10 hours'), 'CATH01', 'CCU', p.RoomID, 'I', 'D'
FROM patient_data.tbPatient AS p WHERE p.IDNum = '2510244';
INSERT INTO station.tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDescription, RVSDescription) VALUES
 ('2510244', '2', '92920', '', '', 'PCI TO THE LEFT ANTERIOR DESCENDING ARTERY');
