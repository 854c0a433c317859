-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @StationID varchar(10)
-- Every charge line the station posted to the admission, revocations as negative lines
-- whatever sign they were stored with (BILLING..BillLines, INVENTORY..StockCardLines),
-- in posting order: department, item, description, quantity as text, amount, charge slip,
-- posting time, marker (AUTO for lines the system posted itself), inventory location
-- (stock lines only) and package. The station test does not take the
-- station's index: a stay's own lines are few, the station's many.
-- The stock card is the whole hospital's: the station's own issues are the
-- ones under its charge slips ("C", the counter, "A"); a pharmacy or supply
-- issue to the stay goes back through its return and credit memo, not here,
-- and so do the returns themselves (TransType C).
SELECT RevenueID, ItemID, Description, QTY, Amount, ChargeSlip, TransDate, Marker, LocationID, PackageID
FROM (
    SELECT b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Description AS Description,
           rtrim(rtrim(printf('%.4f', b.Quantity), '0'), '.') AS QTY, b.Amount AS Amount, b.ChargeSlip AS ChargeSlip,
           b.TransDate AS TransDate, IFNULL(b.EntryType, '') AS Marker, '' AS LocationID,
           IFNULL(b.PackageID, '') AS PackageID, b.Bill AS Source, b.TransNum AS Seq
    FROM "billing$BillLines" AS b
    WHERE b.IDNum = ?2 AND +b.StationID = ?3
    UNION ALL
    SELECT s.RevenueID, s.ItemId, IFNULL(i.ItemName, s.ItemId), rtrim(rtrim(printf('%.4f', s.Quantity), '0'), '.'),
           s.Amount, s.RefNum, s.TransDate, '', IFNULL(s.LocationID, ''), IFNULL(s.PackageID, ''), 'S', s.SequenceNumber
    FROM "inventory$StockCardLines" AS s
    LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.IdNum = ?2 AND IFNULL(s.TransType, '') <> 'C'
      AND s.RefNum GLOB 'C[0-9]*A' AND substr(s.RefNum, 2, length(s.RefNum) - 2) NOT GLOB '*[^0-9]*'
)
ORDER BY TransDate, Source, Seq;
