-- Demo hospital: national insurer case rates for the common CCU diagnoses and procedures.

INSERT INTO medicare.tbMedPackage (PACKAGEID, Package, Amount, PF, HCIPercentage, PFPercentage, caseratepercentage, isAllowSecondCR) VALUES
 ('MCR-I21', 'ACUTE MYOCARDIAL INFARCTION', 43997, 13199, 70, 30, NULL, 1),
 ('MCR-I20', 'UNSTABLE ANGINA', 28000, 8400, 70, 30, NULL, 1),
 ('MCR-I50', 'CONGESTIVE HEART FAILURE', 15000, 4500, 70, 30, NULL, 1),
 ('MCR-I10', 'ESSENTIAL HYPERTENSION', 9000, 2700, 70, 30, NULL, 0),
 ('MCR-I48', 'ATRIAL FIBRILLATION', 16000, 4800, 70, 30, NULL, 1),
 ('MCR-I44', 'COMPLETE HEART BLOCK', 18000, 5400, 70, 30, NULL, 1),
 ('MCR-I63', 'CEREBRAL INFARCTION', 28000, 8400, 70, 30, NULL, 1),
 ('MCR-J18', 'PNEUMONIA, MODERATE RISK', 15000, 4500, 70, 30, 50, 1),
 ('MCR-N18', 'CHRONIC KIDNEY DISEASE STAGE 5', 26000, 7800, 70, 30, NULL, 0),
 ('MCR-E11', 'DIABETES MELLITUS TYPE 2', 10000, 3000, NULL, NULL, NULL, 0),
 ('SCR-92920', 'PERCUTANEOUS CORONARY INTERVENTION', 30300, 9090, 70, 30, NULL, 0),
 ('SCR-33206', 'PERMANENT PACEMAKER INSERTION', 97500, 29250, 70, 30, NULL, 0),
 ('SCR-93510', 'CORONARY ANGIOGRAPHY', 18600, 5580, 70, 30, NULL, 0),
 ('SCR-33010', 'PERICARDIOCENTESIS', 12000, 3600, 70, 30, NULL, 0);

INSERT INTO medicare.tbMed_MedicalCaseRates (ICDCode, PackageId, Description) VALUES
 ('I21.0', 'MCR-I21', 'Acute transmural myocardial infarction of anterior wall;Anterior wall STEMI'),
 ('I21.1', 'MCR-I21', 'Acute transmural myocardial infarction of inferior wall;Inferior wall STEMI'),
 ('I21.4', 'MCR-I21', 'Acute subendocardial myocardial infarction;NSTEMI'),
 ('I21.9', 'MCR-I21', 'Acute myocardial infarction, unspecified'),
 ('I20.0', 'MCR-I20', 'Unstable angina;Crescendo angina'),
 ('I50.0', 'MCR-I50', 'Congestive heart failure'),
 ('I50.1', 'MCR-I50', 'Left ventricular failure;Cardiac asthma'),
 ('I11.0', 'MCR-I50', 'Hypertensive heart disease with heart failure'),
 ('I10', 'MCR-I10', 'Essential (primary) hypertension'),
 ('I48.9', 'MCR-I48', 'Atrial fibrillation and atrial flutter, unspecified'),
 ('I44.2', 'MCR-I44', 'Atrioventricular block, complete;Third-degree AV block'),
 ('I63.9', 'MCR-I63', 'Cerebral infarction, unspecified'),
 ('J18.9', 'MCR-J18', 'Pneumonia, unspecified'),
 ('N18.5', 'MCR-N18', 'Chronic kidney disease, stage 5'),
 ('E11.9', 'MCR-E11', 'Type 2 diabetes mellitus without complications');

INSERT INTO medicare.tbMed_Procedures (rvscode, PackageID, Description) VALUES
 ('92920', 'SCR-92920', 'Percutaneous transluminal coronary angioplasty, single vessel'),
 ('33206', 'SCR-33206', 'Insertion of permanent pacemaker with transvenous electrode, atrial'),
 ('33208', 'SCR-33206', 'Insertion of permanent pacemaker with transvenous electrodes, atrial and ventricular'),
 ('93510', 'SCR-93510', 'Left heart catheterization with coronary angiography'),
 ('33010', 'SCR-33010', 'Pericardiocentesis, initial');

INSERT INTO medicare.tbmedrvs (node_key, Description, Unit) VALUES
 ('92920', 'Percutaneous transluminal coronary angioplasty, single vessel', 300),
 ('33206', 'Insertion of permanent pacemaker, atrial', 325),
 ('33208', 'Insertion of permanent pacemaker, dual chamber', 350),
 ('93510', 'Left heart catheterization', 186),
 ('33010', 'Pericardiocentesis, initial', 120),
 ('92950', 'Cardiopulmonary resuscitation', 40),
 ('92960', 'Cardioversion, elective, external', 45),
 ('33210', 'Insertion of temporary transvenous pacemaker', 90);
