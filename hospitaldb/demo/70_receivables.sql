-- Demo hospital: stays that may still take late charges.

-- The old ward stay, discharged and not billed, its station charges on cash basis.
UPDATE patient_data.tbPatient SET IsReceivableUpdate = 1 WHERE IDNum = '2509842';
UPDATE patient_data.tbPatient2 SET OkeyCU = 0 WHERE IDNum = '2509842';

-- The stay discharged yesterday (billed, not invoiced) is covered by an insurer plan.
INSERT INTO radiology.tbRadPatientClass (IDNum, Class) VALUES ('2510215', 'P');

-- An out-patient visit discharged yesterday, not invoiced.
INSERT INTO patient_data.tbOutPatient (IDnum, HospNum, AccountNum, AdmissionDate, DischargeDate, BillingDate, StationID, AttendingDr1, AttendingDr3, PackageID, LateCharges, RateType, isSpecial, OkeyCU, IsReceivableUpdate) VALUES
 ('2510590B', '00125390', '00125390',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+9 hours'),
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+13 hours'),
  NULL, 'CCU', 'D002', 'D008', NULL, 0, 'A', 0, 1, 1);

-- Discharged from the ward three days ago, not yet billed, on cash basis.
INSERT INTO patient_data.tbPatient (IDNum, HospNum, AccountNum, AdmissionDate, DischargeDate, BillingDate, RoomID, RoomRate, StationID, HowAdmitted, AttendingDr1, AdmittingDr, LateCharges, isSpecial, IsReceivableUpdate) VALUES
 ('2510280', '00052210', '00052210',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-20 days', '+8 hours'),
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-14 days', '+15 hours'),
  NULL, '3N-305', 2800, '3N', 'EMERGENCY ROOM', 'D001', 'D001', 0, 0, 1);
INSERT INTO patient_data.tbPatient2 (IDNum, OkeyCU, DietID, AdmissiontypeID) VALUES ('2510280', 0, 'DM18', 1);
