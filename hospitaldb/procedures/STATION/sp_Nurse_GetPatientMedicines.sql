-- @IDNum varchar(15)
-- The stay's medicine list, one row per issue, by position: code, description,
-- dosage, quantity issued, quantity administered, request number, quantity
-- received from the patient, doctor's order date (null when none), unused and
-- going-home quantity, the issue's stock-card line (number, reference), and
-- last what is left of the issue after the returns and cancellations on its
-- slip (the sum of its lines as INVENTORY..StockCardLinesLeft has it, read from
-- the card's counted lines so that the card's index serves each row). Where one slip issued the item more than
-- once, what is left goes to its earliest issues first; an issue whose slip
-- has no line of the item on the card keeps its quantity.
SELECT m.DrugID AS Code, m.Description AS Description, IFNULL(m.Dosage, '') AS Dosage, m.QtyIssued AS Qty,
       IFNULL(m.QtyAdministered, 0) AS Administered, m.RequestNum AS Requestnum, IFNULL(m.QtyReceived, 0) AS QtyReceived,
       m.OrderDate AS OrderDate, IFNULL(m.QtyUnused, 0) AS Unused, m.SequenceNumber AS SequenceNumber, m.RefNum AS RefNum,
       IFNULL(MAX(0, MIN(IFNULL(m.QtyIssued, 0),
                         (SELECT SUM(s.Quantity) FROM "inventory$StockCardLines" AS s
                          WHERE s.IdNum = m.IDNum AND s.ItemId = m.DrugID AND s.RefNum = m.RefNum)
                         - IFNULL((SELECT SUM(IFNULL(e.QtyIssued, 0)) FROM station.tbNursePatientMedicines AS e
                                   WHERE e.IDNum = m.IDNum AND e.DrugID = m.DrugID AND e.RefNum = m.RefNum
                                     AND e.SequenceNumber < m.SequenceNumber), 0))),
              m.QtyIssued) AS QtyLeft
FROM station.tbNursePatientMedicines AS m
WHERE m.IDNum = trim(?1)
ORDER BY m.SequenceNumber;
