-- Demo hospital: what makes the shared gates and price look-ups answer both ways.

-- Billing still takes late charges on the account discharged yesterday; the one billed
-- today (2510243) is already invoiced.
UPDATE patient_data.tbPatient SET IsReceivableUpdate = 1 WHERE IDNum = '2510215';

-- Special patients pay class F prices: an admission and an out-patient visit.
UPDATE patient_data.tbPatient SET isSpecial = 1 WHERE IDNum = '2510236';
UPDATE patient_data.tbOutPatient SET isSpecial = 9 WHERE IDnum = '2510602B';

-- Moved up from the ward, the patient keeps the ward room for the family.
INSERT INTO station.tbNurseMaintainedRoom (IDNum, OldRoomID, Station, RoomRate, PreviousRoomID, UserID, TransDate, Status, ClosedBy, ClosedDate) VALUES
 ('2510236', '3N-305', '3N', 2800, '3N-305', 'NURSE2', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-4 days', '+10 hours', '+0 minutes'), 'A', NULL, NULL);

-- A request the stroke unit sent before the patient came up: the unit may not cancel it.
INSERT INTO station.tbNurseCommunicationFile (Requestnum, IDNum, HospNum, PatientType, RevenueID, ItemID, Description, Amount, Quantity, SectionID, SpecimenID, RequestDate, DoctorCode, DoctorName, UserID, Remarks, StationID, Stat, RecordStatus)
SELECT '880190', '2510236', '00052210', 'I', 'LB', 'CREA', e.LabExam, e.RateE, 1, 'CHE', 'SER',
       strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-6 hours', '-0 minutes'), 'D001', 'CRUZ, JUAN', 'ACSU1', 'Repeat creatinine', 'ACSU', 'N', NULL
FROM build_file.tbCoLabExam AS e WHERE e.LabexamID = 'CREA';

-- Station services assessed to the cash-basis patient and not yet paid: the discharge
-- order waits for the cashier.
INSERT INTO station.tbCCUAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, Description, Quantity, AssessNum, Amount, UserID, RevenueID, DoctorCode, DoctorName, Remarks, SpecimenID, StationID, Status, PaidDate, ORNumber) VALUES
 ('00120417', '2510241', 'TORRES, ANGELICA BAUTISTA', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours', '-0 minutes'), 'ICMO', 'CARDIAC MONITORING, PER DAY', 1, 'CU215', 1800, 'NURSE1', 'IC', 'D001', 'CRUZ, JUAN', '', NULL, 'CCU', '', NULL, NULL);
