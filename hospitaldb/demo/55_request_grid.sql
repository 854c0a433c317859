-- Demo hospital: what the request grid of the Send Requests tab meets.

-- Examinations that the common lists leave out, to be asked for by code or first letters:
-- serial blood gases may be ordered up to five at a time.
INSERT INTO build_file.tbCoLabExam (LabexamID, LabExam, SectionCode, stat, Isprocedure, Openquantity, MaxQty, IsProfile, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status, Common) VALUES
 ('ABGS', 'ARTERIAL BLOOD GAS, SERIAL', 'CHE', '', 1, 1, 5, 0, 900, 990, 1080, 1170, 1260, 1350, 1485, 1620, 'A', 'N'),
 ('AMYL', 'SERUM AMYLASE', 'CHE', '', 0, 0, 1, 0, 450, 495, 540, 585, 630, 675, 745, 810, 'A', 'N');

-- A supervisor (HEAD1, right 29) may by-pass a department's cash basis for a STAT request.
-- TORRES (2510241) is under cash basis for the laboratory and every other department.
UPDATE patient_data.tbHospitalInfo SET IsAllowByPassClinicalDepartmentCashBasis = 1;
