-- Demo hospital: oxygen is assessed with the clinical departments once the station's own
-- charges are on cash basis, so that a cash-basis stay pays its tank at the cashier too.
UPDATE station.tbNurseChargingCodes SET IsClinical = 1 WHERE RevenueID = 'OX';
-- The assessment counter holds the next number to give: past every number the demo rows use.
UPDATE station.tbCCUChargeSlip
SET AssessNum = max(AssessNum, (SELECT IFNULL(max(CAST(substr(AssessNum, 3) AS INTEGER)), 0) + 1
                                FROM station.tbCCUAssessment WHERE AssessNum LIKE 'CU%'));
