-- @ItemID varchar(20)
-- The item's high-alert and refrigerated tags.
SELECT i.HighAlert AS HighAlert, i.Refrigerated AS Refrigerated
FROM inventory.tbInvItem AS i
WHERE i.ItemID = trim(?1);
