-- What a stock-card line counts for. The card holds issues to a patient and
-- their credits under the issue's reference: a return (TransType C) and a
-- cancellation or revoke (D). A credit counts once and against the issue,
-- whatever sign it was stored with. Every reader of the card's figures reads
-- them here: StockCardLines line by line, StockCardLinesLeft what is left of
-- each issue.
--
-- The rule stands once, in stock_counted; the views the program reads begin
-- with an arm that yields no row and gives each column its declared type
-- (SQLite types a union's columns by its first arm), so that amounts stay
-- money wherever they are shown. A procedure that sums the card row by row of
-- another table reads stock_counted itself, which keeps the card's index.

CREATE TEMP VIEW stock_counted AS
SELECT s.SequenceNumber AS SequenceNumber, s.HospNum AS HospNum, s.IdNum AS IdNum, s.ItemId AS ItemId,
       s.TransDate AS TransDate, s.RefNum AS RefNum,
       CASE WHEN s.TransType IN ('C', 'D') THEN -abs(s.Quantity) ELSE s.Quantity END AS Quantity,
       CASE WHEN s.TransType IN ('C', 'D') THEN -abs(s.Amount) ELSE s.Amount END AS Amount,
       CASE WHEN s.TransType IN ('C', 'D') THEN 1 ELSE 0 END AS IsCredit,
       s.QuantityIssued AS QuantityIssued, s.UserID AS UserID, s.DoctorCode AS DoctorCode,
       s.LocationID AS LocationID, s.RoomID AS RoomID, s.RevenueID AS RevenueID, s.TransType AS TransType,
       s.PatientType AS PatientType, s.TransKind AS TransKind, s.PackageID AS PackageID,
       s.CreditMemoNum AS CreditMemoNum, s.QuantityRec AS QuantityRec, s.HomeMeds AS HomeMeds,
       s.Remarks AS Remarks, s.RequestNum AS RequestNum, s.ReturnedBy AS ReturnedBy
FROM inventory.tbInvStockCard AS s;

-- The typed arm: no row.
CREATE TEMP VIEW stock_typed AS
SELECT s.SequenceNumber AS SequenceNumber, s.HospNum AS HospNum, s.IdNum AS IdNum, s.ItemId AS ItemId,
       s.TransDate AS TransDate, s.RefNum AS RefNum, s.Quantity AS Quantity, s.Amount AS Amount,
       s.TransKind AS IsCredit, s.QuantityIssued AS QuantityIssued, s.UserID AS UserID, s.DoctorCode AS DoctorCode,
       s.LocationID AS LocationID, s.RoomID AS RoomID, s.RevenueID AS RevenueID, s.TransType AS TransType,
       s.PatientType AS PatientType, s.TransKind AS TransKind, s.PackageID AS PackageID,
       s.CreditMemoNum AS CreditMemoNum, s.QuantityRec AS QuantityRec, s.HomeMeds AS HomeMeds,
       s.Remarks AS Remarks, s.RequestNum AS RequestNum, s.ReturnedBy AS ReturnedBy
FROM inventory.tbInvStockCard AS s WHERE 0;

-- Every line of the card, its quantity and amount as they count: a credit negative.
CREATE TEMP VIEW "inventory$StockCardLines" AS
SELECT * FROM stock_typed UNION ALL SELECT * FROM stock_counted;

-- What is left of each issue (an item under one reference of one account): its
-- quantity and amount after every return and cancellation against it, beside
-- what was issued. A row only for an item that was issued or credited there.
CREATE TEMP VIEW "inventory$StockCardLinesLeft" AS
SELECT t.IdNum AS IdNum, t.RefNum AS RefNum, t.ItemId AS ItemId, t.Quantity AS Quantity, t.Amount AS Amount,
       t.Quantity AS QuantityIssued, t.SequenceNumber AS Lines
FROM stock_typed AS t
UNION ALL
SELECT l.IdNum, l.RefNum, l.ItemId, IFNULL(SUM(l.Quantity), 0), IFNULL(SUM(l.Amount), 0),
       IFNULL(SUM(CASE WHEN l.IsCredit = 0 THEN l.Quantity END), 0), COUNT(*)
FROM stock_counted AS l
GROUP BY l.IdNum, l.RefNum, l.ItemId;
