-- @IDNum varchar(15)
-- Brings the stay's medicine list up to date with what the pharmacy issued:
-- one line per issue on the stock card (pharmacy location; the credits of
-- INVENTORY..StockCardLines, returns and cancellations, left out) not listed yet, keyed by the issue's request number
-- (its stock-card line's number where the pharmacy gave none), and on every
-- listed line the unused quantity the station wrote onto the stock card.
INSERT INTO station.tbNursePatientMedicines
    (IDNum, HospNum, DrugID, Description, Dosage, QtyIssued, QtyAdministered, RequestNum, QtyReceived, OrderDate,
     QtyUnused, SequenceNumber, RefNum)
SELECT s.IdNum, s.HospNum, s.ItemId, trim(IFNULL(i.ItemName, '') || ' ' || IFNULL(i.Description, '')),
       IFNULL((SELECT f.DosageID FROM station.tbNurseCommunicationFile AS f WHERE f.Requestnum = s.RequestNum LIMIT 1), ''),
       s.Quantity, 0, IFNULL(s.RequestNum, CAST(s.SequenceNumber AS TEXT)), 0, NULL, IFNULL(s.QuantityRec, 0),
       s.SequenceNumber, s.RefNum
FROM "inventory$StockCardLines" AS s
LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
WHERE s.IdNum = trim(?1) AND s.LocationID = '20' AND s.Quantity > 0 AND s.IsCredit = 0
  AND NOT EXISTS (SELECT 1 FROM station.tbNursePatientMedicines AS m WHERE m.SequenceNumber = s.SequenceNumber);
UPDATE station.tbNursePatientMedicines
SET QtyUnused = (SELECT IFNULL(s.QuantityRec, 0) FROM inventory.tbInvStockCard AS s
                 WHERE s.SequenceNumber = station.tbNursePatientMedicines.SequenceNumber)
WHERE IDNum = trim(?1)
  AND EXISTS (SELECT 1 FROM inventory.tbInvStockCard AS s
              WHERE s.SequenceNumber = station.tbNursePatientMedicines.SequenceNumber
                AND IFNULL(s.QuantityRec, 0) <> IFNULL(station.tbNursePatientMedicines.QtyUnused, 0));
