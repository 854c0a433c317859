-- Demo hospital: what the "Other Departments" list and the admission's charge permissions meet.
-- (GARCIA's stay, 2510236, is of rate class F: the pick lists price it at rateF.)

-- The centre for women may charge wherever MRI may.
UPDATE patient_data.tbPatient2 SET okeymammo = okeymri;

-- Cash basis for one department each: CT for 2510253, MRI for 2510256; 2510247 is on cash
-- basis for the laboratory too, on top of every other department.
UPDATE patient_data.tbPatient2 SET OkeyCT = 0 WHERE IDNum = '2510253';
UPDATE patient_data.tbPatient2 SET okeymri = 0, okeymammo = 1 WHERE IDNum = '2510256';
UPDATE patient_data.tbPatient2 SET OkeyLab = 0 WHERE IDNum = '2510247';

-- A stay whose department flags were never set.
UPDATE patient_data.tbPatient2
   SET OkeyLab = NULL, OkeyXray = NULL, OkeyUltra = NULL, OkeyCT = NULL, OkeyHS = NULL, OkeyNU = NULL,
       OkeyPT = NULL, OkeyRTS = NULL, OkeyAU = NULL, OkeyPH = NULL, OkeyCS = NULL, okeymri = NULL,
       okeymammo = NULL
 WHERE IDNum = '2510258';
