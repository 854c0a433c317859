-- @LocationID varchar(10)
-- @ItemID varchar(20)
-- Stock on hand of an item at a location.
SELECT h.OnHand AS OnHand
FROM inventory.tbInvOnHand AS h
WHERE h.LocationID = ?1 AND h.ItemID = ?2;
