-- Brings the stay's medicine list up to date with what the pharmacy issued:
-- one line per issue on the stock card (pharmacy location; credits left out)
-- not listed yet, keyed by the issue's request number (its stock-card line's
-- number where the pharmacy gave none), and on every listed line the unused
-- quantity the station wrote onto the stock card.
CREATE OR ALTER PROCEDURE dbo.sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO dbo.tbNursePatientMedicines
        (IDNum, HospNum, DrugID, Description, Dosage, QtyIssued, QtyAdministered, RequestNum, QtyReceived, OrderDate,
         QtyUnused, SequenceNumber, RefNum)
    SELECT s.IdNum, s.HospNum, s.ItemId, LTRIM(RTRIM(ISNULL(i.ItemName, '') + ' ' + ISNULL(i.Description, ''))),
           ISNULL((SELECT TOP (1) f.DosageID FROM dbo.tbNurseCommunicationFile AS f
                   WHERE f.Requestnum = s.RequestNum), ''),
           s.Quantity, 0, ISNULL(s.RequestNum, CAST(s.SequenceNumber AS varchar(20))), 0, NULL,
           ISNULL(s.QuantityRec, 0), s.SequenceNumber, s.RefNum
    FROM INVENTORY.dbo.StockCardLines AS s
    LEFT JOIN INVENTORY.dbo.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.LocationID = '20' AND s.Quantity > 0 AND s.IsCredit = 0
      AND NOT EXISTS (SELECT 1 FROM dbo.tbNursePatientMedicines AS m WHERE m.SequenceNumber = s.SequenceNumber);
    UPDATE dbo.tbNursePatientMedicines
    SET QtyUnused = (SELECT ISNULL(s.QuantityRec, 0) FROM INVENTORY.dbo.tbInvStockCard AS s
                     WHERE s.SequenceNumber = dbo.tbNursePatientMedicines.SequenceNumber)
    WHERE IDNum = LTRIM(RTRIM(@IDNum))
      AND EXISTS (SELECT 1 FROM INVENTORY.dbo.tbInvStockCard AS s
                  WHERE s.SequenceNumber = dbo.tbNursePatientMedicines.SequenceNumber
                    AND ISNULL(s.QuantityRec, 0) <> ISNULL(dbo.tbNursePatientMedicines.QtyUnused, 0));
END
