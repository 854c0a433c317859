-- The stay's request saves of one revenue (PH, CS), for the reprint of their
-- forms. A save is the lines one nurse sent at one moment; its key is the
-- nurse and that moment. Mode 1, one row per save, newest first: when it was
-- requested ("mm/dd/yyyy hh:mm:ss AM"), the requesting nurse, the number of
-- lines, the key (and an empty fifth column). Mode 0: the lines of the save
-- with that key (code, description, frequency, quantity, remarks); without a
-- key, the lines of the latest save. Both end with the moment of the save.
-- The two modes return differently typed columns, so each has its own SELECT.
CREATE OR ALTER PROCEDURE dbo.GetRequestByRevenueID
    @RevenueID varchar(10),
    @IDNum varchar(15),
    @Mode int,
    @TransKey varchar(40) = ''
AS
BEGIN
    SET NOCOUNT ON;
    IF @Mode = 1
    BEGIN
        WITH lines AS (
            SELECT f.RequestDate, f.UserID,
                   ISNULL(f.UserID, '') + '-' + CONVERT(varchar(8), f.RequestDate, 112)
                       + REPLACE(CONVERT(varchar(8), f.RequestDate, 108), ':', '') AS TransKey
            FROM dbo.tbNurseCommunicationFile AS f
            WHERE f.IDNum = LTRIM(RTRIM(@IDNum)) AND f.RevenueID = LTRIM(RTRIM(@RevenueID))
        )
        SELECT CONVERT(varchar(10), t.At, 101) + ' '
                   + RIGHT('0' + CAST((DATEPART(hour, t.At) + 11) % 12 + 1 AS varchar(2)), 2) + ':'
                   + RIGHT(CONVERT(varchar(8), t.At, 108), 5) + ' '
                   + CASE WHEN DATEPART(hour, t.At) < 12 THEN 'AM' ELSE 'PM' END AS Code,
               COALESCE(e.LastName + ', ' + ISNULL(e.FirstName, ''), t.UserID, '') AS Description,
               t.Items AS Frequency, t.TransKey AS Quantity, NULL AS Remarks, t.At AS RequestDate
        FROM (SELECT l.TransKey, MAX(l.RequestDate) AS At, MAX(l.UserID) AS UserID, COUNT(*) AS Items
              FROM lines AS l GROUP BY l.TransKey) AS t
        LEFT JOIN dbo.tbEmployee AS e ON e.EmployeeID = t.UserID
        ORDER BY t.At DESC;
        RETURN;
    END;
    WITH lines AS (
        SELECT f.ItemID, f.Description, f.DosageID, f.Quantity, f.Remarks, f.RequestDate, f.Requestnum,
               ISNULL(f.UserID, '') + '-' + CONVERT(varchar(8), f.RequestDate, 112)
                   + REPLACE(CONVERT(varchar(8), f.RequestDate, 108), ':', '') AS TransKey
        FROM dbo.tbNurseCommunicationFile AS f
        WHERE f.IDNum = LTRIM(RTRIM(@IDNum)) AND f.RevenueID = LTRIM(RTRIM(@RevenueID))
    )
    SELECT l.ItemID AS Code, ISNULL(l.Description, '') AS Description, ISNULL(l.DosageID, '') AS Frequency,
           l.Quantity AS Quantity, ISNULL(l.Remarks, '') AS Remarks, l.RequestDate AS RequestDate
    FROM lines AS l
    WHERE @Mode = 0
      AND l.TransKey = CASE WHEN ISNULL(@TransKey, '') = ''
                            THEN (SELECT TOP (1) k.TransKey FROM lines AS k ORDER BY k.RequestDate DESC)
                            ELSE @TransKey END
    ORDER BY l.RequestDate DESC, ISNULL(TRY_CAST(l.Requestnum AS bigint), 0);
END
