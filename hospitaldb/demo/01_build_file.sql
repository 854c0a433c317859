-- Demo hospital: master files. Prices are given for rate class A; the other classes are
-- derived at the end of this file (dearer rooms pay more).

INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, LocationID, IsOtherDepartment, SortOrder) VALUES
 ('LB', 'Laboratory', NULL, 0, 1),
 ('XR', 'X-Ray', NULL, 0, 2),
 ('US', 'Ultrasound', NULL, 0, 3),
 ('CT', 'CT Scan', NULL, 1, 4),
 ('HS', 'Heart Station', NULL, 1, 5),
 ('NU', 'Nuclear Medicine', NULL, 1, 6),
 ('PT', 'Physical Therapy', NULL, 1, 7),
 ('PA', 'Pulmonary', NULL, 1, 8),
 ('NE', 'Neurology', NULL, 1, 9),
 ('AU', 'Audiometry', NULL, 1, 10),
 ('MI', 'MRI', NULL, 1, 11),
 ('MR', 'Magnetic Resonance Imaging', NULL, 1, 12),
 ('WC', 'Centre for Women', NULL, 1, 13),
 ('PH', 'Pharmacy', '20', 0, 14),
 ('CS', 'Central Supply', '21', 0, 15),
 ('PC', 'Pharmacy Returns', '20', 0, 16),
 ('CC', 'Central Supply Returns', '21', 0, 17),
 ('MD', 'Professional Fees', NULL, 0, 18),
 ('OX', 'Oxygen', NULL, 0, 19),
 ('IC', 'CCU Services', NULL, 0, 20),
 ('DT', 'Dietary', NULL, 0, 21),
 ('OR', 'Operating Room', NULL, 0, 22),
 ('ER', 'Emergency Room', NULL, 0, 23);

INSERT INTO build_file.tbCoStation (StationID, Station, RevenueID, Status) VALUES
 ('CCU', 'Coronary Care Unit', 'IC', 'A'),
 ('ACSU', 'Acute Stroke Unit', 'IC', 'A'),
 ('ICU', 'Intensive Care Unit', 'IC', 'A'),
 ('NICU', 'Neonatal Intensive Care Unit', 'IC', 'A'),
 ('ER', 'Emergency Room', 'ER', 'A'),
 ('2W', '2nd Floor West Wing', NULL, 'A'),
 ('3N', '3rd Floor North Wing', NULL, 'A'),
 ('4S', '4th Floor South Wing', NULL, 'A'),
 ('OR', 'Operating Room Complex', 'OR', 'A'),
 ('CATH', 'Cardiac Catheterization Laboratory', 'OR', 'A');

INSERT INTO build_file.tbCoDosage (DosageID, Dosage, Frequency) VALUES
 ('OD', 'Once a day', 1),
 ('BID', 'Twice a day', 2),
 ('TID', 'Three times a day', 3),
 ('QID', 'Four times a day', 4),
 ('Q4', 'Every 4 hours', 6),
 ('Q6', 'Every 6 hours', 4),
 ('Q8', 'Every 8 hours', 3),
 ('Q12', 'Every 12 hours', 2),
 ('HS', 'At bedtime', 1),
 ('PRN', 'As needed', 1),
 ('STAT', 'Now, once', 1),
 ('ODAM', 'Once a day in the morning', 1);

-- The sections as the laboratory names them, its spelling kept: the results tab colours its rows by them.
INSERT INTO build_file.tbCoLabSection (SectionCode, Section) VALUES
 ('HEM', 'HEMATOLOGY'),
 ('CHE', 'BLOOD CHEMISTRY'),
 ('SER', 'SEROLOGY'),
 ('CM', 'CLINICAL MICROSCOPY'),
 ('MIC', 'MICBIOLOGY'),
 ('BB', 'BLOOD BANK');

INSERT INTO build_file.tbCoLabSpecimen (SpecimenID, Specimen) VALUES
 ('WB', 'Whole blood (EDTA)'),
 ('SER', 'Serum'),
 ('PLA', 'Plasma (citrated)'),
 ('ART', 'Arterial blood (heparinized)'),
 ('CAP', 'Capillary blood'),
 ('URN', 'Urine, midstream'),
 ('STL', 'Stool'),
 ('BCB', 'Blood, culture bottle');

-- stat: Y = always STAT, N = never STAT, blank = the nurse decides.
INSERT INTO build_file.tbCoLabExam (LabexamID, LabExam, SectionCode, stat, Isprocedure, Openquantity, MaxQty, IsProfile, RateA, Status, Common) VALUES
 ('CBC', 'COMPLETE BLOOD COUNT', 'HEM', '', 0, 0, 1, 0, 350, 'A', 'Y'),
 ('PLT', 'PLATELET COUNT', 'HEM', '', 0, 0, 1, 0, 150, 'A', 'Y'),
 ('PT', 'PROTHROMBIN TIME', 'HEM', '', 0, 0, 1, 0, 450, 'A', 'Y'),
 ('APTT', 'ACTIVATED PARTIAL THROMBOPLASTIN TIME', 'HEM', '', 0, 0, 1, 0, 500, 'A', 'Y'),
 ('ESR', 'ERYTHROCYTE SEDIMENTATION RATE', 'HEM', 'N', 0, 0, 1, 0, 150, 'A', 'Y'),
 ('DDIM', 'D-DIMER', 'HEM', '', 0, 0, 1, 0, 2500, 'A', 'Y'),
 ('FBS', 'FASTING BLOOD SUGAR', 'CHE', 'N', 0, 0, 1, 0, 150, 'A', 'Y'),
 ('RBS', 'RANDOM BLOOD SUGAR', 'CHE', '', 0, 0, 1, 0, 150, 'A', 'Y'),
 ('CBG', 'CAPILLARY BLOOD GLUCOSE MONITORING', 'CHE', '', 1, 1, 6, 0, 100, 'A', 'Y'),
 ('HBA1', 'HBA1C (GLYCOSYLATED HEMOGLOBIN)', 'CHE', 'N', 0, 0, 1, 0, 900, 'A', 'Y'),
 ('BUN', 'BLOOD UREA NITROGEN', 'CHE', '', 0, 0, 1, 0, 180, 'A', 'Y'),
 ('CREA', 'CREATININE', 'CHE', '', 0, 0, 1, 0, 180, 'A', 'Y'),
 ('NA', 'SODIUM', 'CHE', '', 0, 0, 1, 0, 250, 'A', 'Y'),
 ('K', 'POTASSIUM', 'CHE', '', 0, 0, 1, 0, 250, 'A', 'Y'),
 ('CL', 'CHLORIDE', 'CHE', '', 0, 0, 1, 0, 250, 'A', 'Y'),
 ('MG', 'MAGNESIUM', 'CHE', '', 0, 0, 1, 0, 400, 'A', 'Y'),
 ('CA', 'CALCIUM, TOTAL', 'CHE', '', 0, 0, 1, 0, 300, 'A', 'Y'),
 ('ELEC', 'SERUM ELECTROLYTES (NA, K, CL)', 'CHE', '', 0, 0, 1, 1, 700, 'A', 'Y'),
 ('TCHO', 'TOTAL CHOLESTEROL', 'CHE', 'N', 0, 0, 1, 0, 250, 'A', 'Y'),
 ('TRIG', 'TRIGLYCERIDES', 'CHE', 'N', 0, 0, 1, 0, 300, 'A', 'Y'),
 ('HDL', 'HDL CHOLESTEROL', 'CHE', 'N', 0, 0, 1, 0, 300, 'A', 'Y'),
 ('LDL', 'LDL CHOLESTEROL', 'CHE', 'N', 0, 0, 1, 0, 300, 'A', 'Y'),
 ('LIPP', 'LIPID PROFILE', 'CHE', 'N', 0, 0, 1, 1, 1000, 'A', 'Y'),
 ('SGOT', 'SGOT (AST)', 'CHE', '', 0, 0, 1, 0, 250, 'A', 'Y'),
 ('SGPT', 'SGPT (ALT)', 'CHE', '', 0, 0, 1, 0, 250, 'A', 'Y'),
 ('BUA', 'BLOOD URIC ACID', 'CHE', 'N', 0, 0, 1, 0, 200, 'A', 'Y'),
 ('CPK', 'CPK, TOTAL', 'CHE', '', 0, 0, 1, 0, 700, 'A', 'Y'),
 ('CKMB', 'CK-MB', 'CHE', 'Y', 0, 0, 1, 0, 1200, 'A', 'Y'),
 ('ABG', 'ARTERIAL BLOOD GAS', 'CHE', 'Y', 0, 0, 1, 0, 1500, 'A', 'Y'),
 ('TROP', 'TROPONIN I, QUANTITATIVE', 'SER', 'Y', 0, 0, 1, 0, 2200, 'A', 'Y'),
 ('CENZ', 'CARDIAC ENZYMES (CPK, CK-MB, TROPONIN I)', 'SER', 'Y', 0, 0, 1, 1, 3800, 'A', 'Y'),
 ('BNP', 'NT-PROBNP', 'SER', '', 0, 0, 1, 0, 3500, 'A', 'Y'),
 ('CRP', 'C-REACTIVE PROTEIN', 'SER', '', 0, 0, 1, 0, 800, 'A', 'Y'),
 ('PCT', 'PROCALCITONIN', 'SER', '', 0, 0, 1, 0, 3200, 'A', 'N'),
 ('TSH', 'THYROID STIMULATING HORMONE', 'SER', 'N', 0, 0, 1, 0, 900, 'A', 'Y'),
 ('FT4', 'FREE T4', 'SER', 'N', 0, 0, 1, 0, 800, 'A', 'Y'),
 ('HBSA', 'HBSAG SCREENING', 'SER', 'N', 0, 0, 1, 0, 350, 'A', 'N'),
 ('URI', 'URINALYSIS', 'CM', '', 0, 0, 1, 0, 120, 'A', 'Y'),
 ('FEC', 'FECALYSIS', 'CM', 'N', 0, 0, 1, 0, 100, 'A', 'Y'),
 ('BTYP', 'BLOOD TYPING (ABO/RH)', 'BB', '', 0, 0, 1, 0, 200, 'A', 'Y'),
 ('XM', 'CROSSMATCHING, PER UNIT', 'BB', '', 1, 1, 4, 0, 500, 'A', 'Y'),
 ('BLCS', 'BLOOD CULTURE AND SENSITIVITY', 'MIC', 'N', 1, 1, 3, 0, 1800, 'A', 'Y'),
 ('URCS', 'URINE CULTURE AND SENSITIVITY', 'MIC', 'N', 0, 0, 1, 0, 1200, 'A', 'N'),
 ('LDH', 'LACTATE DEHYDROGENASE', 'CHE', '', 0, 0, 1, 0, 450, 'I', 'N');

INSERT INTO build_file.tbCoLabExamSpecimen (LabexamID, SpecimenID) VALUES
 ('CBC', 'WB'), ('PLT', 'WB'), ('ESR', 'WB'), ('PT', 'PLA'), ('APTT', 'PLA'), ('DDIM', 'PLA'),
 ('FBS', 'SER'), ('RBS', 'SER'), ('RBS', 'CAP'), ('CBG', 'CAP'), ('HBA1', 'WB'),
 ('BUN', 'SER'), ('CREA', 'SER'), ('NA', 'SER'), ('K', 'SER'), ('K', 'PLA'), ('CL', 'SER'),
 ('MG', 'SER'), ('CA', 'SER'), ('ELEC', 'SER'), ('TCHO', 'SER'), ('TRIG', 'SER'), ('HDL', 'SER'),
 ('LDL', 'SER'), ('LIPP', 'SER'), ('SGOT', 'SER'), ('SGPT', 'SER'), ('BUA', 'SER'), ('CPK', 'SER'),
 ('CKMB', 'SER'), ('ABG', 'ART'), ('TROP', 'SER'), ('TROP', 'PLA'), ('CENZ', 'SER'), ('BNP', 'SER'),
 ('CRP', 'SER'), ('PCT', 'SER'), ('TSH', 'SER'), ('FT4', 'SER'), ('HBSA', 'SER'), ('URI', 'URN'),
 ('FEC', 'STL'), ('BTYP', 'WB'), ('XM', 'WB'), ('BLCS', 'BCB'), ('URCS', 'URN');

INSERT INTO build_file.tbCoLabProfile (ProfileID, MemberExamID) VALUES
 ('ELEC', 'NA'), ('ELEC', 'K'), ('ELEC', 'CL'),
 ('LIPP', 'TCHO'), ('LIPP', 'TRIG'), ('LIPP', 'HDL'), ('LIPP', 'LDL'),
 ('CENZ', 'CPK'), ('CENZ', 'CKMB'), ('CENZ', 'TROP');

INSERT INTO build_file.tbCoLabNormalValue (LabexamID, NormalValue, Unit) VALUES
 ('CBC', 'Hgb 120-160, WBC 5.0-10.0', 'g/L, x10^9/L'),
 ('PLT', '150-400', 'x10^9/L'),
 ('PT', '11.0-13.5', 'sec'),
 ('APTT', '25.0-35.0', 'sec'),
 ('ESR', '0-20', 'mm/hr'),
 ('DDIM', '< 0.50', 'ug/mL FEU'),
 ('FBS', '3.9-6.1', 'mmol/L'),
 ('RBS', '3.9-7.8', 'mmol/L'),
 ('CBG', '3.9-7.8', 'mmol/L'),
 ('HBA1', '4.0-5.6', '%'),
 ('BUN', '2.5-7.1', 'mmol/L'),
 ('CREA', '53-115', 'umol/L'),
 ('NA', '135-145', 'mmol/L'),
 ('K', '3.5-5.1', 'mmol/L'),
 ('CL', '98-107', 'mmol/L'),
 ('MG', '0.66-1.07', 'mmol/L'),
 ('CA', '2.15-2.55', 'mmol/L'),
 ('TCHO', '< 5.2', 'mmol/L'),
 ('TRIG', '< 1.7', 'mmol/L'),
 ('HDL', '> 1.0', 'mmol/L'),
 ('LDL', '< 2.6', 'mmol/L'),
 ('SGOT', '0-40', 'U/L'),
 ('SGPT', '0-41', 'U/L'),
 ('BUA', '202-416', 'umol/L'),
 ('CPK', '39-308', 'U/L'),
 ('CKMB', '0-24', 'U/L'),
 ('ABG', 'pH 7.35-7.45, pCO2 35-45, pO2 80-100', 'mmHg'),
 ('TROP', '< 0.04', 'ng/mL'),
 ('BNP', '< 125', 'pg/mL'),
 ('CRP', '< 6', 'mg/L'),
 ('PCT', '< 0.5', 'ng/mL'),
 ('TSH', '0.27-4.20', 'uIU/mL'),
 ('FT4', '12-22', 'pmol/L');

INSERT INTO build_file.tbCoXrayExam (XrayexamID, XrayExam, Isprocedure, Openquantity, MaxQty, RateA, Status, Common) VALUES
 ('CXPA', 'CHEST PA', 0, 0, 1, 450, 'A', 'Y'),
 ('CXAP', 'CHEST AP (PORTABLE)', 0, 0, 1, 650, 'A', 'Y'),
 ('CXPL', 'CHEST PA AND LATERAL', 0, 0, 1, 750, 'A', 'Y'),
 ('ABD', 'ABDOMEN, SUPINE AND UPRIGHT', 0, 0, 1, 700, 'A', 'Y'),
 ('KUB', 'KUB', 0, 0, 1, 450, 'A', 'Y'),
 ('SKL', 'SKULL AP AND LATERAL', 0, 0, 1, 700, 'A', 'N'),
 ('CSP', 'CERVICAL SPINE AP AND LATERAL', 0, 0, 1, 750, 'A', 'Y'),
 ('LSP', 'LUMBOSACRAL SPINE AP AND LATERAL', 0, 0, 1, 800, 'A', 'Y'),
 ('PELV', 'PELVIS AP', 0, 0, 1, 550, 'A', 'Y'),
 ('HIP', 'HIP AP AND LATERAL', 0, 0, 1, 650, 'A', 'N'),
 ('KNEE', 'KNEE AP AND LATERAL', 0, 0, 1, 600, 'A', 'N'),
 ('SHLD', 'SHOULDER AP', 0, 0, 1, 500, 'A', 'N'),
 ('EXTR', 'EXTREMITY, PER VIEW', 1, 1, 4, 350, 'A', 'Y'),
 ('BSW', 'BARIUM SWALLOW', 1, 0, 1, 2500, 'A', 'N'),
 ('IVP', 'INTRAVENOUS PYELOGRAPHY', 1, 0, 1, 3500, 'I', 'N');

INSERT INTO build_file.tbCoUltraExam (UltraexamID, UltraExam, Isprocedure, Openquantity, MaxQty, FormType, RateA, Status, Common) VALUES
 ('WAB', 'WHOLE ABDOMEN', 0, 0, 1, 'A', 2200, 'A', 'Y'),
 ('UAB', 'UPPER ABDOMEN', 0, 0, 1, 'A', 1500, 'A', 'Y'),
 ('KUB', 'KIDNEYS AND URINARY BLADDER', 0, 0, 1, 'A', 1300, 'A', 'Y'),
 ('HBT', 'HEPATOBILIARY TREE', 0, 0, 1, 'A', 1400, 'A', 'Y'),
 ('PELV', 'PELVIC', 0, 0, 1, 'B', 1200, 'A', 'Y'),
 ('THY', 'THYROID', 0, 0, 1, 'C', 1200, 'A', 'Y'),
 ('BRST', 'BREAST, BILATERAL', 0, 0, 1, 'C', 1600, 'A', 'N'),
 ('PLEU', 'PLEURAL (WITH MARKING)', 1, 0, 1, 'A', 1500, 'A', 'Y'),
 ('SCRO', 'SCROTAL', 0, 0, 1, 'C', 1300, 'A', 'N'),
 ('SOFT', 'SOFT TISSUE, PER AREA', 1, 1, 3, 'C', 1100, 'A', 'N');

INSERT INTO build_file.tbCoCTExam (CtExamID, CTExam, RateA, Status, Common) VALUES
 ('CTHP', 'CRANIAL CT SCAN, PLAIN', 4500, 'A', 'Y'),
 ('CTHC', 'CRANIAL CT SCAN, WITH CONTRAST', 8500, 'A', 'Y'),
 ('CTCH', 'CHEST CT SCAN, PLAIN', 6000, 'A', 'Y'),
 ('CTAB', 'WHOLE ABDOMEN CT SCAN, WITH CONTRAST', 12000, 'A', 'Y'),
 ('CTCA', 'CT CORONARY ANGIOGRAPHY', 18000, 'A', 'Y'),
 ('CTPA', 'CT PULMONARY ANGIOGRAPHY', 15000, 'A', 'Y'),
 ('CTCS', 'CORONARY CALCIUM SCORING', 7000, 'A', 'Y'),
 ('CTAO', 'CT AORTOGRAPHY', 16000, 'A', 'Y');

-- FormType: the letter of the result form the heart station fills in.
INSERT INTO build_file.tbCoHSExam (HSExamID, HSExam, FormType, IsPackage, RateA, Status, Common) VALUES
 ('ECG', '12-LEAD ECG', 'I', 0, 400, 'A', 'Y'),
 ('2DE', '2D ECHOCARDIOGRAPHY, ADULT', 'A', 0, 3500, 'A', 'Y'),
 ('2DED', '2D ECHO WITH DOPPLER STUDY', 'A', 0, 4800, 'A', 'Y'),
 ('AAOR', 'ABDOMINAL AORTA DUPLEX SCAN', 'B', 0, 4000, 'A', 'Y'),
 ('CARO', 'CAROTID DUPLEX SCAN', 'C', 0, 4200, 'A', 'Y'),
 ('ALEX', 'ARTERIAL DUPLEX SCAN, LOWER EXTREMITIES', 'D', 0, 5000, 'A', 'Y'),
 ('AUEX', 'ARTERIAL DUPLEX SCAN, UPPER EXTREMITIES', 'E', 0, 5000, 'A', 'Y'),
 ('RAD', 'RENAL ARTERY DUPLEX SCAN', 'G', 0, 4800, 'A', 'Y'),
 ('TCD', 'TRANSCRANIAL DOPPLER', 'H', 0, 4500, 'A', 'Y'),
 ('HEMO', 'HEMODYNAMIC STUDY', 'J', 0, 6500, 'A', 'Y'),
 ('VUEX', 'VENOUS DUPLEX SCAN, UPPER EXTREMITIES', 'K', 0, 4500, 'A', 'Y'),
 ('VLEX', 'VENOUS DUPLEX SCAN, LOWER EXTREMITIES', 'L', 0, 4500, 'A', 'Y'),
 ('TMT', 'TREADMILL STRESS TEST', 'T', 0, 3000, 'A', 'Y'),
 ('HOLT', '24-HOUR HOLTER MONITORING', 'N', 0, 3800, 'A', 'Y'),
 ('CPKG', 'CARDIAC WORK-UP PACKAGE (ECG, 2D ECHO)', '', 1, 3600, 'A', 'Y');

INSERT INTO build_file.tbCoNucExam (NucExamID, NuclearExam, RateA, Status, Common) VALUES
 ('MPI', 'MYOCARDIAL PERFUSION IMAGING', 16000, 'A', 'Y'),
 ('MUGA', 'MUGA SCAN', 9000, 'A', 'Y'),
 ('THYS', 'THYROID SCAN', 4500, 'A', 'Y'),
 ('BONE', 'WHOLE BODY BONE SCAN', 8000, 'A', 'Y'),
 ('RENS', 'RENAL SCAN (DTPA)', 7500, 'A', 'Y'),
 ('VQ', 'VENTILATION-PERFUSION SCAN', 11000, 'I', 'N');

INSERT INTO build_file.tbCoPTExam (PTExamID, PTExam, RateA, Status, Common) VALUES
 ('PTEV', 'PHYSICAL THERAPY INITIAL EVALUATION', 800, 'A', 'Y'),
 ('CRPH', 'CARDIAC REHABILITATION, PHASE I SESSION', 700, 'A', 'Y'),
 ('CPT', 'CHEST PHYSIOTHERAPY', 500, 'A', 'Y'),
 ('AMB', 'AMBULATION TRAINING', 450, 'A', 'Y'),
 ('ROM', 'RANGE OF MOTION EXERCISES', 400, 'A', 'Y'),
 ('TENS', 'TRANSCUTANEOUS ELECTRICAL NERVE STIMULATION', 450, 'A', 'Y');

INSERT INTO build_file.tbCoRTSExam (RTSExamID, RTSExam, RateA, Status, Common) VALUES
 ('NEB', 'NEBULIZATION, PER SESSION', 250, 'A', 'Y'),
 ('SPIR', 'SPIROMETRY (PULMONARY FUNCTION TEST)', 1800, 'A', 'Y'),
 ('IS', 'INCENTIVE SPIROMETRY TRAINING', 300, 'A', 'Y'),
 ('VENT', 'MECHANICAL VENTILATOR, PER DAY', 3500, 'A', 'Y'),
 ('BIPA', 'BIPAP, PER DAY', 2500, 'A', 'Y'),
 ('CPAP', 'CPAP, PER DAY', 2200, 'A', 'Y'),
 ('ETS', 'ENDOTRACHEAL SUCTIONING', 200, 'A', 'Y');

INSERT INTO build_file.tbCoAudioExam (AudioExamID, AudioExam, RateA, Status, Common) VALUES
 ('PTA', 'PURE TONE AUDIOMETRY', 900, 'A', 'Y'),
 ('SPA', 'SPEECH AUDIOMETRY', 800, 'A', 'Y'),
 ('TYMP', 'TYMPANOMETRY', 700, 'A', 'Y'),
 ('BERA', 'BRAINSTEM EVOKED RESPONSE AUDIOMETRY', 3500, 'A', 'Y');

INSERT INTO build_file.tbCoNeuroExam (NeuroExamID, NeuroExam, Section, RateA, Status, Common) VALUES
 ('EEG', 'ELECTROENCEPHALOGRAPHY', 'A', 2500, 'A', 'Y'),
 ('EEGS', 'SLEEP-DEPRIVED EEG', 'A', 3200, 'A', 'Y'),
 ('EMG', 'ELECTROMYOGRAPHY', 'B', 3500, 'A', 'Y'),
 ('NCV', 'NERVE CONDUCTION VELOCITY', 'B', 3000, 'A', 'Y');

-- Other revenue items. Piped oxygen (IsOpenCLose 1) is priced per hour at RateA.
INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose, RateA, Status) VALUES
 ('ICMO', 'CARDIAC MONITORING, PER DAY', 'IC', '0', 1500, 'A'),
 ('ICIP', 'INFUSION PUMP, PER DAY', 'IC', '0', 500, 'A'),
 ('ICSP', 'SYRINGE PUMP, PER DAY', 'IC', '0', 450, 'A'),
 ('ICDF', 'DEFIBRILLATION', 'IC', '0', 2500, 'A'),
 ('ICCV', 'SYNCHRONIZED CARDIOVERSION', 'IC', '0', 3000, 'A'),
 ('ICTP', 'TEMPORARY PACEMAKER MONITORING, PER DAY', 'IC', '0', 2000, 'A'),
 ('ICCP', 'CENTRAL VENOUS PRESSURE MONITORING', 'IC', '0', 600, 'A'),
 ('ICBT', 'BLOOD TRANSFUSION SERVICE, PER UNIT', 'IC', '0', 600, 'A'),
 ('ICNG', 'NASOGASTRIC TUBE INSERTION', 'IC', '0', 400, 'A'),
 ('ICFC', 'FOLEY CATHETER INSERTION', 'IC', '0', 400, 'A'),
 ('OX01', 'OXYGEN, PIPED-IN, PER HOUR', 'OX', '1', 45, 'A'),
 ('OX02', 'OXYGEN TANK, LARGE (PER PSI)', 'OX', '0', 1.2, 'A'),
 ('OX03', 'OXYGEN TANK, SMALL (PER PSI)', 'OX', '0', 1.5, 'A'),
 ('ORCA', 'CORONARY ANGIOGRAPHY', 'OR', '0', 45000, 'A'),
 ('PTCA', 'PERCUTANEOUS CORONARY INTERVENTION', 'OR', '0', 180000, 'A'),
 ('PPMI', 'PERMANENT PACEMAKER INSERTION', 'OR', '0', 150000, 'A'),
 ('TPMI', 'TEMPORARY PACEMAKER INSERTION', 'OR', '0', 25000, 'A'),
 ('PERI', 'PERICARDIOCENTESIS', 'OR', '0', 20000, 'A'),
 ('IABP', 'INTRA-AORTIC BALLOON PUMP INSERTION', 'OR', '0', 60000, 'A'),
 ('CABG', 'CORONARY ARTERY BYPASS GRAFTING', 'OR', '0', 350000, 'A'),
 ('MIBC', 'MRI OF THE BRAIN, WITH CONTRAST', 'MI', '0', 18000, 'A'),
 ('MIKN', 'MRI OF THE KNEE', 'MI', '0', 12000, 'A'),
 ('MICA', 'MR ANGIOGRAPHY, CAROTIDS', 'MI', '0', 20000, 'A'),
 ('MRIB', 'MRI OF THE BRAIN, PLAIN', 'MR', '0', 14000, 'A'),
 ('MRIC', 'CARDIAC MRI', 'MR', '0', 25000, 'A'),
 ('MRIL', 'MRI OF THE LUMBOSACRAL SPINE', 'MR', '0', 15000, 'A'),
 ('MAMB', 'MAMMOGRAPHY, BILATERAL', 'WC', '0', 2200, 'A'),
 ('MAMU', 'MAMMOGRAPHY, UNILATERAL', 'WC', '0', 1300, 'A'),
 ('WCPS', 'PAP SMEAR', 'WC', '0', 450, 'A'),
 ('WCBU', 'BREAST ULTRASOUND, BILATERAL', 'WC', '0', 1800, 'A'),
 ('DTEM', 'EXTRA MEAL', 'DT', '0', 180, 'A'),
 ('DTTF', 'TUBE FEEDING FORMULA, PER FEEDING', 'DT', '0', 220, 'A');

INSERT INTO build_file.tbCoDoctor (DoctorID, Lastname, Firstname, Middlename, Specialization, LicenseNo, PHICAccreditation, RateA, Status) VALUES
 ('D001', 'CRUZ', 'JUAN', 'SANTOS', 'Cardiology', '0081234', '1102-0081234-0', 1500, 'A'),
 ('D002', 'REYES', 'MARIA CRISTINA', 'LOPEZ', 'Cardiology', '0079876', '1102-0079876-1', 1500, 'A'),
 ('D003', 'SANTIAGO', 'RAMON', 'DIZON', 'Interventional Cardiology', '0068821', '1102-0068821-3', 2000, 'A'),
 ('D004', 'VILLANUEVA', 'ELENA', 'MARQUEZ', 'Internal Medicine', '0091137', '1102-0091137-2', 1000, 'A'),
 ('D005', 'BAUTISTA', 'ANTONIO', 'GARCIA', 'Pulmonology', '0085512', '1102-0085512-8', 1200, 'A'),
 ('D006', 'MENDOZA', 'PATRICIA', 'AQUINO', 'Nephrology', '0088740', '1102-0088740-5', 1200, 'A'),
 ('D007', 'DEL ROSARIO', 'FERNANDO', 'CASTRO', 'Cardiothoracic Surgery', '0062215', '1102-0062215-9', 2500, 'A'),
 ('D008', 'TAN', 'WILLIAM', 'CHUA', 'Anesthesiology', '0074409', '1102-0074409-4', 1500, 'A'),
 ('D009', 'GONZALES', 'ROSARIO', 'PEREZ', 'Endocrinology', '0093318', '1102-0093318-7', 1200, 'A'),
 ('D010', 'NAVARRO', 'MIGUEL', 'TORRES', 'Neurology', '0087766', '1102-0087766-6', 1200, 'A'),
 ('D011', 'AQUINO', 'BEATRIZ', 'SALAZAR', 'Internal Medicine', '0097701', NULL, 1000, 'A'),
 ('D012', 'LIM', 'GERARDO', 'ONG', 'Gastroenterology', '0083390', '1102-0083390-1', 1200, 'A'),
 ('D013', 'RAMOS', 'TERESITA', 'VALDEZ', 'Infectious Diseases', '0089954', '1102-0089954-2', 1200, 'A'),
 ('D014', 'OCAMPO', 'DANIEL', 'RIVERA', 'Family Medicine', '0101123', NULL, 800, 'A'),
 ('D015', 'FLORES', 'CARMELITA', NULL, 'Cardiology', '0072288', '1102-0072288-0', 1500, 'I');

INSERT INTO build_file.tbCoDoctorBill (DoctorID, Description, Amount, Status) VALUES
 ('D001', 'DAILY VISIT, CCU', 1500, 1),
 ('D001', 'CARDIOLOGY CONSULTATION', 2000, 1),
 ('D001', 'CARDIOVERSION', 8000, 1),
 ('D002', 'DAILY VISIT, CCU', 1500, 1),
 ('D002', 'CARDIOLOGY CONSULTATION', 2000, 1),
 ('D002', '2D ECHO READING', 1000, 1),
 ('D003', 'DAILY VISIT, CCU', 2000, 1),
 ('D003', 'CORONARY ANGIOGRAPHY', 25000, 1),
 ('D003', 'PERCUTANEOUS CORONARY INTERVENTION', 60000, 1),
 ('D003', 'TEMPORARY PACEMAKER INSERTION', 15000, 1),
 ('D003', 'OLD RATE, CONSULTATION', 1500, 0),
 ('D004', 'DAILY VISIT', 1000, 1),
 ('D004', 'INTERNAL MEDICINE CONSULTATION', 1500, 1),
 ('D005', 'PULMONARY CONSULTATION', 1500, 1),
 ('D005', 'VENTILATOR MANAGEMENT, PER DAY', 2000, 1),
 ('D006', 'NEPHROLOGY CONSULTATION', 1500, 1),
 ('D006', 'HEMODIALYSIS SUPERVISION', 2500, 1),
 ('D007', 'SURGICAL CONSULTATION', 2500, 1),
 ('D007', 'CORONARY ARTERY BYPASS GRAFTING', 150000, 1),
 ('D008', 'ANESTHESIA, CARDIAC PROCEDURE', 20000, 1),
 ('D009', 'ENDOCRINE CONSULTATION', 1500, 1),
 ('D010', 'NEUROLOGY CONSULTATION', 1500, 1),
 ('D010', 'EEG READING', 1200, 1),
 ('D011', 'DAILY VISIT', 1000, 1),
 ('D012', 'GI CONSULTATION', 1500, 1),
 ('D013', 'INFECTIOUS DISEASE CONSULTATION', 1500, 1),
 ('D014', 'CONSULTATION', 0, 1);

INSERT INTO build_file.tbCoDiet (DietID, Diet, Remarks) VALUES
 ('REG', 'REGULAR DIET', 'No restrictions'),
 ('SOFT', 'SOFT DIET', 'Easy to chew and digest'),
 ('FLD', 'FULL LIQUID DIET', 'Liquids and foods that turn liquid at body temperature'),
 ('CLD', 'CLEAR LIQUID DIET', 'Clear broth, gelatin, clear juices'),
 ('NPO', 'NOTHING PER ORAL', 'For procedure or as ordered'),
 ('LSLF', 'LOW SALT, LOW FAT DIET', 'Cardiac diet: sodium 2 g a day, fat below 30 percent of calories'),
 ('DM18', 'DIABETIC DIET, 1800 KCAL', 'Six small feedings'),
 ('DM15', 'DIABETIC DIET, 1500 KCAL', 'Six small feedings'),
 ('RENL', 'RENAL DIET', 'Low potassium, low phosphorus, protein as ordered'),
 ('LPUR', 'LOW PURINE DIET', 'For hyperuricemia'),
 ('OTF', 'OSTEORIZED TUBE FEEDING', '1500 kcal in 6 equal feedings'),
 ('HPHC', 'HIGH PROTEIN, HIGH CALORIE DIET', NULL);

INSERT INTO build_file.TBCOCOMPANY (ACCOUNTNUM, COMPANY, CompanyAddress, ContactPerson, TelNo, CompanyType, Status) VALUES
 ('C0001', 'GOLDEN SHIELD HEALTH PLANS INC.', '12th Floor Tower One, Ayala Avenue, Makati City', 'Ms. Lorna Dizon', '(02) 8812-3344', 'H', 'A'),
 ('C0002', 'MEDIGUARD HMO CORPORATION', '88 Shaw Boulevard, Mandaluyong City', 'Mr. Arnel Pascual', '(02) 8631-0099', 'H', 'A'),
 ('C0003', 'PACIFIC BAY SHIPPING LINES', 'Pier 4, North Harbor, Tondo, Manila', 'Ms. Grace Uy', '(02) 8245-7711', 'C', 'A'),
 ('C0004', 'NORTHPOINT ELECTRIC COOPERATIVE', 'Km. 12 MacArthur Highway, Malolos, Bulacan', 'Engr. Rodel Santos', '(044) 791-2200', 'C', 'A'),
 ('C0005', 'CITY GOVERNMENT EMPLOYEES WELFARE FUND', 'City Hall Compound, Quezon City', 'Atty. Nestor Cabral', '(02) 8988-4242', 'G', 'A');

INSERT INTO build_file.tbExecPackageCode (PackageID, Description) VALUES
 ('EX01', 'EXECUTIVE CHECK-UP PACKAGE A'),
 ('EX02', 'EXECUTIVE CARDIAC PACKAGE'),
 ('EX03', 'EXECUTIVE WELLNESS PACKAGE (PLATINUM)');

INSERT INTO build_file.tbCoADmPackage (PackageID, Package, Amount) VALUES
 ('PK01', 'CORONARY ANGIOGRAM PACKAGE', 85000),
 ('PK02', 'PTCA PACKAGE (ONE STENT)', 350000),
 ('PK03', 'PERMANENT PACEMAKER PACKAGE', 280000);

-- Prices of the other rate classes, from the class A price.
UPDATE build_file.tbCoLabExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoXrayExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoUltraExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoCTExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoHSExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoNucExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoPTExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoRTSExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoAudioExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
UPDATE build_file.tbCoNeuroExam SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
-- Piped oxygen and per-PSI tank prices are the same for every class.
UPDATE build_file.tbCoOtherRevenue SET RateB = RateA, RateC = RateA, RateD = RateA, RateE = RateA, RateF = RateA, RateG = RateA, RateH = RateA WHERE OtherSectionID = 'OX';
UPDATE build_file.tbCoOtherRevenue SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80) WHERE OtherSectionID <> 'OX';
UPDATE build_file.tbCoDoctor SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30), RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80);
