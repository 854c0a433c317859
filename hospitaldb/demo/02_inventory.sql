-- Demo hospital: pharmacy and central supply items with stock on hand.

INSERT INTO inventory.tbInvLocation (LocationID, Location, InventoryType, RevenueID) VALUES
 ('20', 'Main Pharmacy', 'P', 'PH'),
 ('21', 'Central Supply Room', 'C', 'CS');

INSERT INTO inventory.tbInvGeneric (GenericID, GenericName, Classification) VALUES
 ('G001', 'ASPIRIN', 'Antiplatelet'),
 ('G002', 'CLOPIDOGREL', 'Antiplatelet'),
 ('G003', 'ATORVASTATIN', 'Lipid-lowering agent'),
 ('G004', 'METOPROLOL', 'Beta blocker'),
 ('G005', 'CARVEDILOL', 'Beta blocker'),
 ('G006', 'ENOXAPARIN', 'Anticoagulant'),
 ('G007', 'HEPARIN', 'Anticoagulant'),
 ('G008', 'ISOSORBIDE MONONITRATE', 'Nitrate'),
 ('G009', 'NITROGLYCERIN', 'Nitrate'),
 ('G010', 'FUROSEMIDE', 'Loop diuretic'),
 ('G011', 'SPIRONOLACTONE', 'Potassium-sparing diuretic'),
 ('G012', 'LOSARTAN', 'Angiotensin receptor blocker'),
 ('G013', 'CAPTOPRIL', 'ACE inhibitor'),
 ('G014', 'AMIODARONE', 'Antiarrhythmic'),
 ('G015', 'DIGOXIN', 'Cardiac glycoside'),
 ('G016', 'DOBUTAMINE', 'Inotrope'),
 ('G017', 'NOREPINEPHRINE', 'Vasopressor'),
 ('G018', 'DOPAMINE', 'Inotrope'),
 ('G019', 'MORPHINE', 'Opioid analgesic'),
 ('G020', 'OMEPRAZOLE', 'Proton pump inhibitor'),
 ('G021', 'PARACETAMOL', 'Analgesic, antipyretic'),
 ('G022', 'INSULIN REGULAR', 'Insulin'),
 ('G023', 'POTASSIUM CHLORIDE', 'Electrolyte'),
 ('G024', 'CEFTRIAXONE', 'Cephalosporin'),
 ('G025', 'SODIUM CHLORIDE 0.9%', 'Intravenous fluid'),
 ('G026', 'DEXTROSE 5% IN WATER', 'Intravenous fluid'),
 ('G027', 'LACTULOSE', 'Laxative'),
 ('G028', 'ALPRAZOLAM', 'Anxiolytic'),
 ('G029', 'ALTEPLASE', 'Thrombolytic'),
 ('G030', 'ATROPINE', 'Anticholinergic');

INSERT INTO inventory.tbInvItem (ItemID, ItemName, Description, GenericID, Classification, Unit, IsDrug, Inactive, SellingPriceIn, SellingPriceOut, AverageCost, HighAlert, Refrigerated) VALUES
 ('D0001', 'ASPIRIN', '80 mg tablet', 'G001', 'Antiplatelet', 'tab', 1, 0, 3.50, 3.00, 1.20, 0, 0),
 ('D0002', 'CLOPIDOGREL', '75 mg tablet', 'G002', 'Antiplatelet', 'tab', 1, 0, 38.00, 35.00, 15.00, 0, 0),
 ('D0003', 'ATORVASTATIN', '40 mg tablet', 'G003', 'Lipid-lowering agent', 'tab', 1, 0, 32.00, 29.00, 11.50, 0, 0),
 ('D0004', 'ATORVASTATIN', '80 mg tablet', 'G003', 'Lipid-lowering agent', 'tab', 1, 0, 48.00, 44.00, 18.00, 0, 0),
 ('D0005', 'METOPROLOL TARTRATE', '50 mg tablet', 'G004', 'Beta blocker', 'tab', 1, 0, 9.00, 8.00, 3.10, 0, 0),
 ('D0006', 'CARVEDILOL', '6.25 mg tablet', 'G005', 'Beta blocker', 'tab', 1, 0, 18.00, 16.00, 6.40, 0, 0),
 ('D0007', 'ENOXAPARIN', '40 mg/0.4 mL prefilled syringe', 'G006', 'Anticoagulant', 'syringe', 1, 0, 520.00, 480.00, 310.00, 1, 0),
 ('D0008', 'ENOXAPARIN', '60 mg/0.6 mL prefilled syringe', 'G006', 'Anticoagulant', 'syringe', 1, 0, 690.00, 650.00, 410.00, 1, 0),
 ('D0009', 'HEPARIN SODIUM', '5,000 IU/mL, 5 mL vial', 'G007', 'Anticoagulant', 'vial', 1, 0, 350.00, 320.00, 190.00, 1, 1),
 ('D0010', 'ISOSORBIDE MONONITRATE', '30 mg extended-release tablet', 'G008', 'Nitrate', 'tab', 1, 0, 22.00, 20.00, 8.00, 0, 0),
 ('D0011', 'NITROGLYCERIN', '5 mg/mL, 10 mL ampule', 'G009', 'Nitrate', 'amp', 1, 0, 780.00, 720.00, 450.00, 1, 0),
 ('D0012', 'ISOSORBIDE DINITRATE', '5 mg sublingual tablet', 'G008', 'Nitrate', 'tab', 1, 0, 12.00, 11.00, 4.00, 0, 0),
 ('D0013', 'FUROSEMIDE', '20 mg/2 mL ampule', 'G010', 'Loop diuretic', 'amp', 1, 0, 45.00, 40.00, 14.00, 0, 0),
 ('D0014', 'FUROSEMIDE', '40 mg tablet', 'G010', 'Loop diuretic', 'tab', 1, 0, 6.50, 6.00, 2.00, 0, 0),
 ('D0015', 'SPIRONOLACTONE', '25 mg tablet', 'G011', 'Potassium-sparing diuretic', 'tab', 1, 0, 14.00, 13.00, 5.20, 0, 0),
 ('D0016', 'LOSARTAN POTASSIUM', '50 mg tablet', 'G012', 'Angiotensin receptor blocker', 'tab', 1, 0, 19.00, 17.00, 6.00, 0, 0),
 ('D0017', 'CAPTOPRIL', '25 mg tablet', 'G013', 'ACE inhibitor', 'tab', 1, 0, 8.00, 7.00, 2.50, 0, 0),
 ('D0018', 'AMIODARONE', '150 mg/3 mL ampule', 'G014', 'Antiarrhythmic', 'amp', 1, 0, 410.00, 380.00, 230.00, 1, 0),
 ('D0019', 'AMIODARONE', '200 mg tablet', 'G014', 'Antiarrhythmic', 'tab', 1, 0, 28.00, 26.00, 10.00, 1, 0),
 ('D0020', 'DIGOXIN', '250 mcg tablet', 'G015', 'Cardiac glycoside', 'tab', 1, 0, 9.50, 9.00, 3.00, 1, 0),
 ('D0021', 'DOBUTAMINE', '250 mg/20 mL vial', 'G016', 'Inotrope', 'vial', 1, 0, 980.00, 920.00, 600.00, 1, 0),
 ('D0022', 'NOREPINEPHRINE', '4 mg/4 mL ampule', 'G017', 'Vasopressor', 'amp', 1, 0, 560.00, 520.00, 330.00, 1, 0),
 ('D0023', 'DOPAMINE', '200 mg/5 mL ampule', 'G018', 'Inotrope', 'amp', 1, 0, 240.00, 220.00, 120.00, 1, 0),
 ('D0024', 'MORPHINE SULFATE', '10 mg/mL ampule', 'G019', 'Opioid analgesic', 'amp', 1, 0, 180.00, 170.00, 95.00, 1, 0),
 ('D0025', 'OMEPRAZOLE', '40 mg vial', 'G020', 'Proton pump inhibitor', 'vial', 1, 0, 320.00, 300.00, 150.00, 0, 0),
 ('D0026', 'OMEPRAZOLE', '20 mg capsule', 'G020', 'Proton pump inhibitor', 'cap', 1, 0, 15.00, 14.00, 5.00, 0, 0),
 ('D0027', 'PARACETAMOL', '500 mg tablet', 'G021', 'Analgesic, antipyretic', 'tab', 1, 0, 4.00, 3.50, 1.00, 0, 0),
 ('D0028', 'PARACETAMOL', '300 mg/2 mL ampule', 'G021', 'Analgesic, antipyretic', 'amp', 1, 0, 95.00, 90.00, 40.00, 0, 0),
 ('D0029', 'INSULIN REGULAR (HUMAN)', '100 IU/mL, 10 mL vial', 'G022', 'Insulin', 'vial', 1, 0, 650.00, 600.00, 390.00, 1, 1),
 ('D0030', 'POTASSIUM CHLORIDE', '40 mEq/20 mL vial', 'G023', 'Electrolyte', 'vial', 1, 0, 120.00, 110.00, 55.00, 1, 0),
 ('D0031', 'CEFTRIAXONE', '1 g vial', 'G024', 'Cephalosporin', 'vial', 1, 0, 280.00, 260.00, 120.00, 0, 0),
 ('D0032', 'SODIUM CHLORIDE 0.9%', '1 L bottle', 'G025', 'Intravenous fluid', 'bottle', 1, 0, 110.00, 100.00, 45.00, 0, 0),
 ('D0033', 'DEXTROSE 5% IN WATER', '500 mL bottle', 'G026', 'Intravenous fluid', 'bottle', 1, 0, 95.00, 90.00, 40.00, 0, 0),
 ('D0034', 'LACTULOSE', '3.3 g/5 mL syrup, 120 mL', 'G027', 'Laxative', 'bottle', 1, 0, 380.00, 350.00, 190.00, 0, 0),
 ('D0035', 'ALPRAZOLAM', '250 mcg tablet', 'G028', 'Anxiolytic', 'tab', 1, 0, 16.00, 15.00, 5.50, 0, 0),
 ('D0036', 'ALTEPLASE', '50 mg vial', 'G029', 'Thrombolytic', 'vial', 1, 0, 42000.00, 40000.00, 31000.00, 1, 1),
 ('D0037', 'ATROPINE SULFATE', '1 mg/mL ampule', 'G030', 'Anticholinergic', 'amp', 1, 0, 45.00, 42.00, 18.00, 1, 0),
 ('D0038', 'DIGOXIN', '500 mcg/2 mL ampule', 'G015', 'Cardiac glycoside', 'amp', 1, 1, 210.00, 200.00, 100.00, 1, 0),
 ('S0001', 'IV CANNULA G20', 'Intravenous cannula, gauge 20', NULL, 'IV supplies', 'pc', 0, 0, 85.00, 80.00, 30.00, 0, 0),
 ('S0002', 'IV CANNULA G22', 'Intravenous cannula, gauge 22', NULL, 'IV supplies', 'pc', 0, 0, 85.00, 80.00, 30.00, 0, 0),
 ('S0003', 'MACRODRIP IV SET', 'Adult infusion set, 15 drops/mL', NULL, 'IV supplies', 'set', 0, 0, 120.00, 110.00, 45.00, 0, 0),
 ('S0004', 'MICRODRIP IV SET', 'Burette infusion set, 60 drops/mL', NULL, 'IV supplies', 'set', 0, 0, 180.00, 170.00, 70.00, 0, 0),
 ('S0005', 'INFUSION PUMP TUBING', 'Volumetric pump administration set', NULL, 'IV supplies', 'set', 0, 0, 650.00, 600.00, 320.00, 0, 0),
 ('S0006', 'SYRINGE 3 ML', 'Disposable syringe with needle G23', NULL, 'Syringes and needles', 'pc', 0, 0, 12.00, 11.00, 3.50, 0, 0),
 ('S0007', 'SYRINGE 10 ML', 'Disposable syringe with needle G21', NULL, 'Syringes and needles', 'pc', 0, 0, 18.00, 16.00, 5.00, 0, 0),
 ('S0008', 'SYRINGE 50 ML', 'Syringe pump syringe, luer lock', NULL, 'Syringes and needles', 'pc', 0, 0, 95.00, 90.00, 35.00, 0, 0),
 ('S0009', 'ECG ELECTRODES', 'Disposable monitoring electrodes, pack of 5', NULL, 'Monitoring', 'pack', 0, 0, 75.00, 70.00, 25.00, 0, 0),
 ('S0010', 'NASAL CANNULA, ADULT', 'Oxygen nasal cannula', NULL, 'Respiratory', 'pc', 0, 0, 95.00, 90.00, 30.00, 0, 0),
 ('S0011', 'OXYGEN FACE MASK, ADULT', 'Simple face mask with tubing', NULL, 'Respiratory', 'pc', 0, 0, 140.00, 130.00, 50.00, 0, 0),
 ('S0012', 'NON-REBREATHER MASK', 'Adult non-rebreather mask with reservoir', NULL, 'Respiratory', 'pc', 0, 0, 260.00, 240.00, 100.00, 0, 0),
 ('S0013', 'NEBULIZER KIT', 'Adult nebulizer kit with mask', NULL, 'Respiratory', 'set', 0, 0, 180.00, 170.00, 65.00, 0, 0),
 ('S0014', 'FOLEY CATHETER FR16', 'Two-way silicone Foley catheter', NULL, 'Urology', 'pc', 0, 0, 210.00, 200.00, 80.00, 0, 0),
 ('S0015', 'URINE BAG', 'Urine collection bag, 2 L', NULL, 'Urology', 'pc', 0, 0, 85.00, 80.00, 28.00, 0, 0),
 ('S0016', 'NASOGASTRIC TUBE FR16', 'Levin tube', NULL, 'Gastro', 'pc', 0, 0, 95.00, 90.00, 30.00, 0, 0),
 ('S0017', 'GAUZE PAD 4X4', 'Sterile gauze pads, pack of 10', NULL, 'Dressings', 'pack', 0, 0, 55.00, 50.00, 18.00, 0, 0),
 ('S0018', 'TRANSPARENT DRESSING', 'IV site dressing 6 x 7 cm', NULL, 'Dressings', 'pc', 0, 0, 60.00, 55.00, 20.00, 0, 0),
 ('S0019', 'EXAMINATION GLOVES', 'Non-sterile gloves, box of 100', NULL, 'Protective', 'box', 0, 0, 380.00, 350.00, 180.00, 0, 0),
 ('S0020', 'STERILE GLOVES 7', 'Surgical gloves size 7, pair', NULL, 'Protective', 'pair', 0, 0, 45.00, 42.00, 15.00, 0, 0),
 ('S0021', 'CENTRAL VENOUS CATHETER KIT', 'Triple-lumen CVC kit, 7 Fr', NULL, 'Vascular access', 'kit', 0, 0, 3800.00, 3500.00, 1900.00, 0, 0),
 ('S0022', 'PRESSURE TRANSDUCER SET', 'Single-channel arterial line transducer', NULL, 'Monitoring', 'set', 0, 0, 2400.00, 2200.00, 1200.00, 0, 0),
 ('S0023', 'ALCOHOL SWABS', 'Isopropyl alcohol swabs, box of 100', NULL, 'Dressings', 'box', 0, 0, 150.00, 140.00, 55.00, 0, 0),
 ('S0024', 'UNDERPADS', 'Disposable underpads, pack of 10', NULL, 'Linen', 'pack', 0, 0, 180.00, 170.00, 70.00, 0, 0),
 ('S0025', 'DEFIBRILLATOR PADS', 'Adult multifunction electrode pads', NULL, 'Monitoring', 'pair', 0, 0, 2900.00, 2700.00, 1500.00, 0, 0);

-- Stock on hand. A few items are out of stock.
INSERT INTO inventory.tbInvOnHand (LocationID, ItemID, OnHand)
SELECT '20', ItemID, CASE ItemID WHEN 'D0012' THEN 0 WHEN 'D0036' THEN 2 WHEN 'D0021' THEN 8 ELSE 40 + (abs(CAST(substr(ItemID, 2) AS INTEGER) * 37) % 460) END
FROM inventory.tbInvItem WHERE IsDrug = 1;
INSERT INTO inventory.tbInvOnHand (LocationID, ItemID, OnHand)
SELECT '21', ItemID, CASE ItemID WHEN 'S0022' THEN 0 WHEN 'S0025' THEN 3 ELSE 25 + (abs(CAST(substr(ItemID, 2) AS INTEGER) * 53) % 300) END
FROM inventory.tbInvItem WHERE IsDrug = 0;

-- Company (guarantor) prices for some items.
INSERT INTO inventory.tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) VALUES
 ('D0002', '20', 33.00),
 ('D0007', '20', 470.00),
 ('D0008', '20', 620.00),
 ('D0031', '20', 250.00),
 ('S0005', '21', 580.00),
 ('S0021', '21', 3300.00);

-- Supply packages (codes end in P) by rate class.
INSERT INTO inventory.tbInvPackage (packageid, Package, RateA, RateB, RateC, RateD, RateE) VALUES
 ('IVSP', 'IV INSERTION PACKAGE (CANNULA, IV SET, DRESSING)', 280, 300, 320, 340, 360),
 ('CVCP', 'CENTRAL LINE INSERTION PACKAGE', 5200, 5500, 5800, 6100, 6400),
 ('FCP', 'FOLEY CATHETER PACKAGE', 420, 450, 480, 510, 540),
 ('O2P', 'OXYGEN THERAPY STARTER PACKAGE', 320, 340, 360, 380, 400);

INSERT INTO inventory.tbInvCounters (CreditMemo, AdjustmentSlip) VALUES (100231, 5012);
