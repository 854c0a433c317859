-- Demo hospital: the results the departments have released to the unit, as the View Results
-- tab shows them: radiology readings with their interpretations (rich text) and laboratory
-- results of several sections over several days. Admission 2510233 has none released yet.

INSERT INTO radiology.tbRadiologist (RadCode, Lastname, Firstname, Middlename) VALUES
 ('R01', 'ABAD', 'JOSEFINA', 'MERCADO'),
 ('R02', 'YAP', 'PAOLO', 'RAMOS'),
 ('R03', 'SORIANO', 'LEA', 'CRUZ');

-- When each examination was done: the request's time for those the unit asked for.
UPDATE radiology.tbXRResult SET TransDate = (SELECT f.RequestDate FROM station.tbNurseCommunicationFile AS f WHERE f.Requestnum = tbXRResult.Requestnum) WHERE TransDate IS NULL;
UPDATE radiology.tbUlResult SET TransDate = (SELECT f.RequestDate FROM station.tbNurseCommunicationFile AS f WHERE f.Requestnum = tbUlResult.Requestnum) WHERE TransDate IS NULL;

-- Readings of examinations done in the emergency room and on the unit.
INSERT INTO radiology.tbXRResult (Requestnum, IDNum, HospNum, ItemCode, RefNum, XrayNum, Interpretation, TelNum, ControlNum, Radiologist, Radiologist2, Radiologist3, Radiologist4, RadCode, Remarks, ResultDate, Verified, StationID, TransDate) VALUES
 ('870201', '2510231', '00087215', 'CXAP', '870201', 'XR-25-10502', '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 PORTABLE CHEST AP, FOLLOW-UP:\par Compared with the film of three days ago, the upper lobe vascular congestion has cleared.\par The heart is normal in size. No pleural effusion.\par \par \b IMPRESSION:\b0  Resolved pulmonary vascular congestion.\par }', '(02) 8361-4400 loc. 210', 'RC-58930', 'DR. LEA C. SORIANO', NULL, NULL, NULL, 'R03', '', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+10 hours', '+15 minutes'), 1, 'CCU', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+7 hours', '+40 minutes')),
 ('870202', '2510246', '00123388', 'CXAP', '870202', 'XR-25-10488', '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 PORTABLE CHEST AP:\par The endotracheal tube tip is 4 cm above the carina. A central venous catheter ends in the superior vena cava.\par There is cardiomegaly with bilateral perihilar haziness.\par \par \b IMPRESSION:\b0  Pulmonary edema. Tubes and lines in place.\par }', '(02) 8361-4400 loc. 210', 'RC-58911', 'DR. JOSEFINA M. ABAD', 'DR. PAOLO R. YAP', NULL, NULL, 'R01', 'Intubated patient', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+4 hours', '+0 minutes'), 1, 'CCU', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+2 hours', '+20 minutes'));
INSERT INTO radiology.tbUlResult (Requestnum, IDNum, HospNum, ItemCode, RefNum, XrayNum, Interpretation, TelNum, ControlNum, Radiologist, Radiologist2, Radiologist3, Radiologist4, RadCode, Remarks, ResultDate, Verified, StationID, TransDate) VALUES
 ('870203', '2510231', '00087215', 'WAB', '870203', 'US-25-03341', '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 WHOLE ABDOMEN:\par The liver is normal in size with homogeneous echo pattern. The gallbladder has no stones.\par Both kidneys are normal in size. No ascites.\par \par \b IMPRESSION:\b0  Normal whole abdominal ultrasound.\par }', '(02) 8361-4400 loc. 214', 'RC-58902', 'DR. PAOLO R. YAP', NULL, NULL, NULL, 'R02', '', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+14 hours', '+0 minutes'), 1, 'CCU', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+11 hours', '+0 minutes'));
INSERT INTO radiology.tbCTResult (Requestnum, IDNum, HospNum, ItemCode, RefNum, XrayNum, Interpretation, TelNum, ControlNum, Radiologist, Radiologist2, Radiologist3, Radiologist4, RadCode, Remarks, ResultDate, Verified, StationID, TransDate) VALUES
 ('870204', '2510231', '00087215', 'CTPA', '870204', 'CT-25-01187', '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 CT PULMONARY ANGIOGRAPHY:\par No filling defect in the main, lobar and segmental pulmonary arteries.\par Small bilateral pleural effusions with adjacent atelectasis.\par \par \b IMPRESSION:\b0  No pulmonary embolism.\par }', '(02) 8361-4400 loc. 216', 'RC-58897', 'DR. JOSEFINA M. ABAD', NULL, NULL, NULL, 'R01', 'With contrast', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+18 hours', '+30 minutes'), 1, 'CCU', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+16 hours', '+45 minutes')),
 ('870205', '2510246', '00123388', 'CTHP', '870205', 'CT-25-01193', '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 CRANIAL CT SCAN, PLAIN:\par No intracranial hemorrhage, mass effect or midline shift. The ventricles are normal in size.\par \par \b IMPRESSION:\b0  Normal plain cranial CT scan.\par }', '(02) 8361-4400 loc. 216', 'RC-58921', 'DR. LEA C. SORIANO', NULL, NULL, NULL, 'R03', '', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+15 hours', '+0 minutes'), 1, 'CCU', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-1 days', '+13 hours', '+30 minutes'));

-- Laboratory: the follow-up results of both patients, a charge slip (RefNum) per morning's
-- batch; the exam names, sections, normal values and units are the catalogue's.
WITH v(RequestNum, RefNum, IDNum, HospNum, LabexamID, Result, DayOffset, Minutes) AS (VALUES
 ('870211', '250201', '2510231', '00087215', 'K', '3.3', -4, 330),
 ('870212', '250201', '2510231', '00087215', 'NA', '138', -4, 330),
 ('870213', '250201', '2510231', '00087215', 'CREA', '98', -4, 330),
 ('870214', '250201', '2510231', '00087215', 'PLT', '245', -4, 320),
 ('870215', '250201', '2510231', '00087215', 'BTYP', 'O Rh(D) POSITIVE', -4, 360),
 ('870216', '250202', '2510231', '00087215', 'TROP', '5.12', -3, 990),
 ('870217', '250202', '2510231', '00087215', 'CKMB', '64', -3, 990),
 ('870218', '250202', '2510231', '00087215', 'K', '3.8', -3, 990),
 ('870219', '250202', '2510231', '00087215', 'PT', '12.8', -3, 1000),
 ('870220', '250203', '2510231', '00087215', 'TROP', '1.96', -2, 300),
 ('870221', '250203', '2510231', '00087215', 'CKMB', '31', -2, 300),
 ('870222', '250203', '2510231', '00087215', 'CREA', '104', -2, 300),
 ('870223', '250203', '2510231', '00087215', 'PLT', '231', -2, 290),
 ('870224', '250203', '2510231', '00087215', 'URI', 'Yellow, clear; pH 6.0; SG 1.015; protein and sugar negative', -2, 420),
 ('870225', '250204', '2510231', '00087215', 'TROP', '0.48', -1, 300),
 ('870226', '250204', '2510231', '00087215', 'K', '4.2', -1, 300),
 ('870227', '250204', '2510231', '00087215', 'BLCS', 'No growth after 48 hours of incubation', -1, 600),
 ('870231', '250211', '2510246', '00123388', 'ABG', 'pH 7.31, pCO2 48, pO2 68', -2, 150),
 ('870232', '250211', '2510246', '00123388', 'CBC', 'Hgb 118, Hct 0.36, WBC 14.8, Platelets 198', -2, 150),
 ('870233', '250211', '2510246', '00123388', 'K', '5.6', -2, 150),
 ('870234', '250212', '2510246', '00123388', 'K', '4.9', -1, 330),
 ('870235', '250212', '2510246', '00123388', 'CREA', '168', -1, 330),
 ('870236', '250212', '2510246', '00123388', 'BNP', '8650', -1, 330))
INSERT INTO laboratory.tbLabResult (RequestNum, RefNum, IDNum, HospNum, LabexamID, SectionCode, Exam, NormalValue, Result, Unit, ResultDate, Verified, MedTech, Pathologist, StationID)
SELECT v.RequestNum, v.RefNum, v.IDNum, v.HospNum, v.LabexamID, e.SectionCode, e.LabExam, n.NormalValue, v.Result, n.Unit,
       strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', v.DayOffset || ' days', '+' || v.Minutes || ' minutes'),
       1, 'ARLENE C. PANGAN, RMT', 'DR. CORAZON T. LACSON', 'CCU'
FROM v JOIN build_file.tbCoLabExam AS e ON e.LabexamID = v.LabexamID
LEFT JOIN build_file.tbCoLabNormalValue AS n ON n.LabexamID = v.LabexamID;

-- The CT angiography waits to be printed at the unit with the other verified results.
INSERT INTO station.tbNurseResultQueue (RequestNum, RevenueID, StationID, IDNum, HospNum, ItemID, ExamName, ChargeSlip, ResultDate, Radiologist, Printed, PrintedDate) VALUES
 ('870204', 'CT', 'CCU', '2510231', '00087215', 'CTPA', 'CT PULMONARY ANGIOGRAPHY', '870204', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+18 hours', '+30 minutes'), 'DR. JOSEFINA M. ABAD', 0, NULL);

