-- @StationID varchar(10)
-- The station's bill claim slips that billing has prepared and nobody has
-- printed yet (status P marks a printed slip), oldest first. Written as three
-- lookups of the station index so that the few open slips are found without
-- reading the many printed ones.
SELECT c.IDNum AS IDNum,
       c.HospNum AS HospNum,
       c.PatientName AS "Patient Name",
       c.Amount AS Amount,
       c.ClaimDate AS "Claim Date"
FROM billing.tbBillClaimSlip AS c
WHERE c.StationID = ?1 AND c.status IS NULL
UNION ALL
SELECT c.IDNum, c.HospNum, c.PatientName, c.Amount, c.ClaimDate
FROM billing.tbBillClaimSlip AS c
WHERE c.StationID = ?1 AND c.status < 'P'
UNION ALL
SELECT c.IDNum, c.HospNum, c.PatientName, c.Amount, c.ClaimDate
FROM billing.tbBillClaimSlip AS c
WHERE c.StationID = ?1 AND c.status > 'P'
ORDER BY "Claim Date", IDNum;
