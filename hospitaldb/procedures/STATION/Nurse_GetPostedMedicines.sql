-- @IDNum varchar(15)
-- The medicines issued to an admission, in the order they were ordered.
SELECT OrderDate AS TransDate, IFNULL(Description, '') AS "Drug Name", IFNULL(Dosage, '') AS Dosage,
       QtyIssued AS Quantity, IFNULL(RequestNum, '') AS RequestNum
FROM station.tbNursePatientMedicines
WHERE IDNum = trim(?1)
ORDER BY OrderDate, SequenceNumber;
