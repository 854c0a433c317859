-- Demo hospital: today's operations in the operating rooms, and a stay with
-- several doctors beside its attending doctor.
INSERT INTO schedule.tbORSchedule (RoomID, StartTime, Length, Description, CategoryID, IDNum, HospNum) VALUES
 ('OR1', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '+8 hours'), 180, 'LAUREL, ISIDRO - MITRAL VALVE REPLACEMENT - DR. DEL ROSARIO', 'ELEC', NULL, NULL),
 ('OR2', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '+9 hours', '+30 minutes'), 90, 'BERNARDO, LUZ - LAPAROSCOPIC CHOLECYSTECTOMY - DR. LIM', 'ELEC', NULL, NULL),
 ('CATH1', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '+13 hours'), 60, 'DIZON, ARTURO - CORONARY ANGIOGRAPHY - DR. SANTIAGO', 'URG', NULL, NULL),
 ('OR3', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '+15 hours'), 120, 'CASTRO, NOEL - OPEN REDUCTION, LEFT FEMUR - DR. OCAMPO', NULL, NULL, NULL);

UPDATE patient_data.tbPatient SET AttendingDr2 = 'D002', AttendingDr5 = 'D004', AttendingDr6 = 'D005',
       AdmittingDr = 'D004', ReferringDr = 'D014'
WHERE IDNum = '2510238';
