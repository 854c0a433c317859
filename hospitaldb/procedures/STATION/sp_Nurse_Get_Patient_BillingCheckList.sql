-- @IDNum varchar(15)
-- The billing checklist of an admission: every active item with its state,
-- "2" for an item stored as done when the order was last sent, else "0".
-- The first column stands under the item's picture.
SELECT '' AS Mark, i.Description AS Description, i.ItemID AS ItemID,
       CASE WHEN EXISTS (SELECT 1 FROM station.tbNurse_BillingCheckList AS c
                         WHERE c.IDNum = trim(?1) AND c.ItemID = i.ItemID) THEN '2' ELSE '0' END AS State
FROM station.tbNurseBillingCheckListItems AS i
WHERE IFNULL(i.Status, 'A') <> 'I'
ORDER BY i.ItemID;
