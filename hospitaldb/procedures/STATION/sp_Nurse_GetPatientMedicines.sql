-- @IDNum varchar(15)
-- The stay's medicine list, one row per issue, by position: code, description,
-- dosage, quantity issued, quantity administered, request number, quantity
-- received from the patient, doctor's order date (null when none), unused and
-- going-home quantity, and the issue's stock-card line (number, reference).
SELECT m.DrugID AS Code, m.Description AS Description, IFNULL(m.Dosage, '') AS Dosage, m.QtyIssued AS Qty,
       IFNULL(m.QtyAdministered, 0) AS Administered, m.RequestNum AS Requestnum, IFNULL(m.QtyReceived, 0) AS QtyReceived,
       m.OrderDate AS OrderDate, IFNULL(m.QtyUnused, 0) AS Unused, m.SequenceNumber AS SequenceNumber, m.RefNum AS RefNum
FROM station.tbNursePatientMedicines AS m
WHERE m.IDNum = trim(?1)
ORDER BY m.SequenceNumber;
