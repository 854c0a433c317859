-- Demo hospital: the nursing record beside the activity's readings and notes. More readings and
-- notes, the station's profile of Mr. Dela Cruz (00087215, admission 2510231), the particulars of
-- a few patients, and an earlier out-patient visit of Mr. Dela Cruz, his third confinement.

UPDATE patient_data.tbMaster SET BirthPlace = 'Malolos, Bulacan', Spouse = 'LIGAYA S. DELA CRUZ',
  Father = 'ERNESTO DELA CRUZ', Mother = 'REMEDIOS M. DELA CRUZ' WHERE HospNum = '00087215';
UPDATE patient_data.tbMaster SET BirthPlace = 'Caloocan City', Father = 'JOSE SANTOS',
  Mother = 'CARMEN R. SANTOS' WHERE HospNum = '00091544';
UPDATE patient_data.tbMaster SET BirthPlace = 'Malabon City', Spouse = 'NENITA T. GARCIA',
  Father = 'ANDRES GARCIA' WHERE HospNum = '00052210';
UPDATE patient_data.tbMaster SET BirthPlace = 'Tarlac City', Spouse = 'MARISSA C. JIMENEZ',
  Father = 'ROGELIO JIMENEZ', Mother = 'LORNA C. JIMENEZ' WHERE HospNum = '00125390';

-- The readings and notes of the stays that have none yet.
INSERT INTO station.tbNurseVitalSigns (IDNum, TransDate, BloodPressure, Temperature, PulseRate, RespiratoryRate, UserID, EnteredDate) VALUES
 ('2510233', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+11 hours'), '130/80', '36.7', '88', '24', 'NURSE2', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+11 hours')),
 ('2510233', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+8 hours'), '124/78', '36.6', '82', '20', 'NURSE1', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+8 hours')),
 ('2510601B', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours'), '160/100', '36.9', '104', '22', 'NURSE1', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-3 hours'));

INSERT INTO station.tbNurseNotes (IDNum, TransDate, Dayshift, Notes, UserID, StationID, EnteredDate) VALUES
 ('2510233', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+10 hours', '+40 minutes'), '6AM-2PM',
  'Received from the ER on wheelchair, conscious and coherent. Complained of epigastric pain.' || char(13, 10) || 'Attending physician notified; hooked to cardiac monitor.', 'NURSE1', 'CCU',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-3 days', '+10 hours', '+50 minutes')),
 ('2510233', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+9 hours'), '6AM-2PM',
  'Capillary blood glucose 186 mg/dL before breakfast; insulin given as ordered.', 'NURSE2', 'CCU',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-2 days', '+9 hours', '+15 minutes'));

-- The earlier demo notes carry the names of their shifts.
UPDATE station.tbNurseNotes SET Dayshift = CASE Dayshift WHEN 'AM' THEN '6AM-2PM' WHEN 'PM' THEN '2PM-10PM'
  WHEN 'NIGHT' THEN '10PM-6AM' ELSE Dayshift END;

INSERT INTO station.tbNurseProfile (Hospnum, IDNum, PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, PSH1, PSH2, PSH3, BriefHistory, PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal, PEneurological, PEOthers, Others, SaveDate, UserID) VALUES
 ('00087215', '2510231', '13', '14', '', '', '4', '5', '', '', '1', '2', '',
  'Hypertensive for 10 years, on losartan.', 'Warm, dry, no rashes.', 'No neck vein distention.',
  'Clear breath sounds, no rales.', 'Soft, non-tender.', 'No edema, full pulses.', 'Not palpable.',
  'Grossly normal.', 'Deferred.', 'Conscious, coherent, oriented to time, place and person.',
  'BP 150/90 on admission.', 'Father died of a heart attack at 62.',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-4 days', '+4 hours'), 'NURSE1');

-- Mr. Dela Cruz's allergies: fish, and penicillin.
UPDATE patient_data.tbMasterAllergies SET AllergyID2 = 'M1' WHERE Hospnum = '00087215';

INSERT INTO patient_data.tbOutPatient (IDnum, HospNum, AccountNum, AdmissionDate, DischargeDate, BillingDate, StationID, AttendingDr1, AttendingDr3, PackageID, LateCharges, RateType, isSpecial, OkeyCU, IsReceivableUpdate) VALUES
 ('2505118B', '00087215', '00087215',
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-150 days', '+9 hours'),
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-150 days', '+13 hours'),
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-150 days', '+12 hours'),
  'OPD', 'D004', NULL, NULL, 0, 'A', 0, 1, 0);

INSERT INTO patient_data.tbOutpatientHistory (IDNum, Precautions, ChiefComplaint, Diagnosis1) VALUES
 ('2505118B', NULL, 'Headache, elevated blood pressure at home', 'ESSENTIAL HYPERTENSION');
