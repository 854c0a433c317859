-- Demo hospital: oxygen is assessed with the clinical departments once the station's own
-- charges are on cash basis, so that a cash-basis stay pays its tank at the cashier too.
UPDATE station.tbNurseChargingCodes SET IsClinical = 1 WHERE RevenueID = 'OX';
