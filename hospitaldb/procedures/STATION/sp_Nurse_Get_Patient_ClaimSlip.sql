-- @StationID varchar(10)
-- The station's bill claim slips that billing has prepared and nobody has
-- printed yet (status P marks a printed slip), oldest first. The status test
-- is written as ranges so that the station index finds the few open slips
-- among the many printed ones.
SELECT c.IDNum AS IDNum,
       c.PatientName AS "Patient Name",
       c.ClaimDate AS "Claim Date",
       c.Amount AS Amount,
       c.HospNum AS HospNum
FROM billing.tbBillClaimSlip AS c
WHERE c.StationID = ?1 AND (c.status IS NULL OR c.status < 'P' OR c.status > 'P')
ORDER BY c.ClaimDate, c.IDNum;
