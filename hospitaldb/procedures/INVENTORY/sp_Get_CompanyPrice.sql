-- @ItemID varchar(20)
-- @LocationID varchar(10)
-- The price a company account is charged for the item at the location; no
-- row when the item has no company price there.
SELECT c.CompanyPrice AS CompanyPrice
FROM inventory.tbInvCompanyPrice AS c
WHERE c.ItemID = trim(?1) AND c.LocationID = trim(?2);
