-- The pharmacy's issues of a drug to the stay under one request number (kind
-- 3, the only one sent), the date as "mm/dd/yyyy hh:mm:ss AM"; quantities and
-- amounts as they count (a credit negative).
CREATE OR ALTER PROCEDURE dbo.Drug_ListPostedDrugs
    @IDNum varchar(15),
    @Kind varchar(5),
    @DrugID varchar(20),
    @RequestNum varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT CONVERT(varchar(10), s.TransDate, 101) + ' '
               + RIGHT('0' + CAST((DATEPART(hour, s.TransDate) + 11) % 12 + 1 AS varchar(2)), 2)
               + RIGHT(CONVERT(varchar(8), s.TransDate, 108), 6) + ' '
               + CASE WHEN DATEPART(hour, s.TransDate) < 12 THEN 'AM' ELSE 'PM' END AS TransDate,
           s.ItemId AS ItemID, ISNULL(s.UserID, '') AS IssuedBy,
           LTRIM(RTRIM(ISNULL(i.ItemName, '') + ' ' + ISNULL(i.Description, ''))) AS ItemName,
           s.LocationID AS LocationID, ISNULL(s.RefNum, '') AS RefNum, s.Quantity AS Quantity, s.Amount AS Amount,
           ISNULL(s.RevenueID, '') AS RevenueID, ISNULL(s.DoctorCode, '') AS DoctorCode, ISNULL(s.RoomID, '') AS RoomID,
           s.SequenceNumber AS SequenceNumber,
           ISNULL(s.RequestNum, CAST(s.SequenceNumber AS varchar(20))) AS RequestNum
    FROM dbo.StockCardLines AS s
    LEFT JOIN dbo.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.ItemId = LTRIM(RTRIM(@DrugID)) AND s.LocationID = '20'
      AND ISNULL(s.RequestNum, CAST(s.SequenceNumber AS varchar(20))) = LTRIM(RTRIM(@RequestNum))
    ORDER BY s.TransDate;
END
