-- The stay's medicine list, one row per issue, by position: code,
-- description, dosage, quantity issued, administered, request number,
-- received from the patient, doctor's order date, unused, the issue's
-- stock-card line (number, reference), and last what is left of the issue
-- after the returns and cancellations on its slip, counted under the
-- pharmacy (the list holds the pharmacy's issues; a supply room's issue of
-- the item on the same slip is not theirs). Where one slip issued the item
-- more than once, what is left goes to its earliest issues first; an issue
-- whose slip has no line of the item on the card keeps its quantity.
CREATE OR ALTER PROCEDURE dbo.sp_Nurse_GetPatientMedicines
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT m.DrugID AS Code, m.Description AS Description, ISNULL(m.Dosage, '') AS Dosage, m.QtyIssued AS Qty,
           ISNULL(m.QtyAdministered, 0) AS Administered, m.RequestNum AS Requestnum,
           ISNULL(m.QtyReceived, 0) AS QtyReceived, m.OrderDate AS OrderDate, ISNULL(m.QtyUnused, 0) AS Unused,
           m.SequenceNumber AS SequenceNumber, m.RefNum AS RefNum,
           CASE WHEN m.OnCard IS NULL THEN m.QtyIssued
                WHEN m.OnCard - m.IssuedBefore < ISNULL(m.QtyIssued, 0)
                    THEN CASE WHEN m.OnCard - m.IssuedBefore > 0 THEN m.OnCard - m.IssuedBefore ELSE 0 END
                ELSE CASE WHEN ISNULL(m.QtyIssued, 0) > 0 THEN ISNULL(m.QtyIssued, 0) ELSE 0 END
           END AS QtyLeft
    FROM (SELECT n.DrugID, n.Description, n.Dosage, n.QtyIssued, n.QtyAdministered, n.RequestNum, n.QtyReceived,
                 n.OrderDate, n.QtyUnused, n.SequenceNumber, n.RefNum,
                 (SELECT SUM(s.Quantity) FROM INVENTORY.dbo.StockCardLines AS s
                  WHERE s.IdNum = n.IDNum AND s.ItemId = n.DrugID AND s.RefNum = n.RefNum
                    AND s.Department = 'PH') AS OnCard,
                 ISNULL((SELECT SUM(ISNULL(x.QtyIssued, 0)) FROM dbo.tbNursePatientMedicines AS x
                         WHERE x.IDNum = n.IDNum AND x.DrugID = n.DrugID AND x.RefNum = n.RefNum
                           AND x.SequenceNumber < n.SequenceNumber), 0) AS IssuedBefore
          FROM dbo.tbNursePatientMedicines AS n
          WHERE n.IDNum = LTRIM(RTRIM(@IDNum))) AS m
    ORDER BY m.SequenceNumber;
END
