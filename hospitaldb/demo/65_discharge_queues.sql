-- Demo hospital: the station queues after billing. Two patients went home this morning,
-- one whose discharge instructions and medication sheet is still to be written and one
-- whose sheet is saved; the first also has a bill claim slip ready to print. (The patient
-- billing has cleared and the first claim slip are with the day's activity.)
INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, Address, City, TelNum, BloodType, Religion, Nationality, SeniorCitizen, SeniorCitizenID) VALUES
 ('00140001', 'GALANG', 'FERDINAND', 'SORIANO', 'M', '1958-11-02 00:00:00.000', 'MARRIED', '8 Kalayaan Avenue, Barangay 171', 'Caloocan City', '0917-555-8810', 'B+', 'Roman Catholic', 'FILIPINO', 1, 'SC-140001'),
 ('00140002', 'MACARAEG', 'ROSARIO', 'DIZON', 'F', '1970-05-19 00:00:00.000', 'SINGLE', '23 Rizal Street, Bagong Silang', 'Caloocan City', '0918-555-4407', 'O+', 'Iglesia ni Cristo', 'FILIPINO', 0, NULL);
INSERT INTO patient_data.tbPatient (IDNum, HospNum, AccountNum, AdmissionDate, DischargeDate, BillingDate, RoomID, RoomRate, StationID, HowAdmitted, AttendingDr1, AdmittingDr, DischargeResult, DischargeDisposition, DischargedBy) VALUES
 ('2510291', '00140001', '00140001',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-5 days', '+9 hours', '+20 minutes'),
  max(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '+1 minutes'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-2 hours')),
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+16 hours'),
  'CCU-17', 6500, 'CCU', 'EMERGENCY ROOM', 'D002', 'D002', 'IMPROVED', 'DISCHARGED', 'NURSE1'),
 ('2510292', '00140002', '00140002',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+14 hours', '+5 minutes'),
  max(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '+1 minutes'), strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours')),
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+17 hours'),
  'CCU-18', 6500, 'CCU', 'OUT-PATIENT DEPARTMENT', 'D001', 'D001', 'RECOVERED', 'DISCHARGED', 'NURSE2');
INSERT INTO patient_data.tbPatient2 (IDNum) VALUES ('2510291'), ('2510292');
INSERT INTO patient_data.tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, FinalDiagnosis, AdmittingImpression) VALUES
 ('2510291', 'UNSTABLE ANGINA', 'Chest heaviness at rest', 'UNSTABLE ANGINA, MEDICALLY MANAGED', 'UNSTABLE ANGINA'),
 ('2510292', 'SUPRAVENTRICULAR TACHYCARDIA', 'Palpitations for 2 hours', 'PAROXYSMAL SUPRAVENTRICULAR TACHYCARDIA, CONVERTED', 'SVT');
INSERT INTO station.tbNurseDischargeSheet (IDNum, Instructions, Medications, CheckUpTo, CheckUpInOn, UserID, UpdatedBy, Changed, TransDate) VALUES
 ('2510292', 'Avoid coffee and energy drinks.' || char(10) || 'Return at once for palpitations with dizziness or fainting.', 'METOPROLOL 50MG 1 TAB TWICE A DAY', 'DR. CRUZ, JUAN', '2 WEEKS', 'NURSE2', 'NURSE2', 0, strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours'));
INSERT INTO billing.tbBillClaimSlip (IDNum, HospNum, PatientName, StationID, ClaimDate, Amount, NurseID, status) VALUES
 ('2510291', '00140001', 'GALANG, FERDINAND SORIANO', 'CCU', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-1 hours'), 38250, NULL, NULL);
