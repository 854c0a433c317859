-- @IDNum varchar(15)
-- @DrugID varchar(20)
-- The issues of one medicine of the stay still on the stock card, by position: when it was issued
-- (its first 19 characters "yyyy-mm-dd hh:mm:ss"), drug name, drug code,
-- quantity issued, quantity administered, request number.
SELECT substr(s.TransDate, 1, 19) AS TransDate, m.Description AS DrugName, m.DrugID AS DrugCode,
       m.QtyIssued AS Qty, IFNULL(m.QtyAdministered, 0) AS Administered, m.RequestNum AS Requestnum
FROM station.tbNursePatientMedicines AS m
JOIN inventory.tbInvStockCard AS s ON s.SequenceNumber = m.SequenceNumber
WHERE m.IDNum = trim(?1) AND m.DrugID = trim(?2)
ORDER BY s.TransDate, m.SequenceNumber;
