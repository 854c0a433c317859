-- The returned lines of a credit memo, as its slip prints them: the item, the
-- quantity and amount as credits (negative), the charge slip of the issue,
-- who dispensed the issue and who encoded the return (names where the
-- employee is known, else the user ID), and the user ID of that encoder.
-- A name is joined as the reports join one: "LAST, FIRST MIDDLE", a blank
-- piece left out with its separator.
CREATE OR ALTER PROCEDURE dbo.Pharma_GetCMPrint
    @IDNum varchar(15),
    @CreditMemo varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    WITH pieces AS (
        SELECT e.EmployeeID, ISNULL(LTRIM(RTRIM(e.LastName)), '') AS LastName,
               LTRIM(RTRIM(ISNULL(LTRIM(RTRIM(e.FirstName)), '') + ' ' + ISNULL(LTRIM(RTRIM(e.MiddleName)), '')))
                   AS Given
        FROM STATION.dbo.tbEmployee AS e
    ),
    names AS (
        SELECT EmployeeID,
               CASE WHEN LastName = '' THEN Given WHEN Given = '' THEN LastName
                    ELSE LastName + ', ' + Given END AS Name
        FROM pieces
    )
    SELECT s.ItemId AS ItemID, ISNULL(s.Quantity, 0) AS Quantity, ISNULL(s.Amount, 0) AS Amount,
           ISNULL(s.RefNum, '') AS REFNUM,
           ISNULL((SELECT TOP (1) n.Name
                   FROM dbo.StockCardLines AS x
                   JOIN names AS n ON n.EmployeeID = x.UserID
                   WHERE x.IdNum = s.IdNum AND x.ItemId = s.ItemId AND x.RefNum = s.RefNum AND x.IsCredit = 0
                   ORDER BY x.SequenceNumber),
                  ISNULL((SELECT TOP (1) x.UserID
                          FROM dbo.StockCardLines AS x
                          WHERE x.IdNum = s.IdNum AND x.ItemId = s.ItemId AND x.RefNum = s.RefNum AND x.IsCredit = 0
                          ORDER BY x.SequenceNumber), '')) AS DispenserName,
           ISNULL((SELECT n.Name
                   FROM names AS n
                   WHERE n.EmployeeID = ISNULL(s.ReturnedBy, s.UserID)),
                  ISNULL(ISNULL(s.ReturnedBy, s.UserID), '')) AS Encoder,
           ISNULL(ISNULL(s.ReturnedBy, s.UserID), '') AS EncoderID
    FROM dbo.StockCardLines AS s
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.CreditMemoNum = LTRIM(RTRIM(@CreditMemo))
    ORDER BY s.SequenceNumber;
END
