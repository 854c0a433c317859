-- Demo hospital: what the Post Charges window prices that the other files do not hold:
-- laboratory and X-ray services charged at the bedside, priced by rate class.
INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose, RateA, Status) VALUES
 ('LBCBC', 'COMPLETE BLOOD COUNT, BEDSIDE', 'LB', '0', 350, 'A'),
 ('LBABG', 'ARTERIAL BLOOD GAS, BEDSIDE', 'LB', '0', 1600, 'A'),
 ('LBGLU', 'CAPILLARY BLOOD GLUCOSE', 'LB', '0', 120, 'A'),
 ('XRPOR', 'PORTABLE CHEST X-RAY', 'XR', '0', 900, 'A');
UPDATE build_file.tbCoOtherRevenue SET RateB = round(RateA * 1.10), RateC = round(RateA * 1.20), RateD = round(RateA * 1.30),
    RateE = round(RateA * 1.40), RateF = round(RateA * 1.50), RateG = round(RateA * 1.65), RateH = round(RateA * 1.80)
WHERE OtherRevenueID IN ('LBCBC', 'LBABG', 'LBGLU', 'XRPOR');

-- A patient with a fund ("CDF"): two grants and one application of it outside the bill.
INSERT INTO billing.tbParsCDFTransaction (hospnum, IDNum, TransDate, Amount, Remarks)
SELECT p.HospNum, NULL, p.AdmissionDate, 20000, 'CHARITY FUND GRANT' FROM patient_data.tbPatient AS p WHERE p.IDNum = '2510233'
UNION ALL SELECT p.HospNum, NULL, p.AdmissionDate, 15000, 'SPONSOR GRANT' FROM patient_data.tbPatient AS p WHERE p.IDNum = '2510233'
UNION ALL SELECT p.HospNum, p.IDNum, p.AdmissionDate, -5000, 'APPLIED TO PHARMACY' FROM patient_data.tbPatient AS p WHERE p.IDNum = '2510233';
