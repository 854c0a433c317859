-- @PackageID varchar(20)
-- @Kind int
-- The items of a package in their order: a blank picture column, item code, revenue
-- code, description, quantity, the line's amount, inventory location and the flag
-- (1 selected, 2 not used).
SELECT '' AS Pic, i.ItemID AS ItemID, i.RevenueID AS RevenueID, i.Description AS Description,
       rtrim(rtrim(printf('%.4f', i.Quantity), '0'), '.') AS Quantity, i.Amount AS Amount,
       IFNULL(i.LocationID, '') AS LocationID, CAST(IFNULL(i.Flag, 1) AS TEXT) AS Flag
FROM station.tbNurseAdmPackageItems AS i
JOIN station.tbNurseAdmPackages AS p ON p.PackageID = i.PackageID
WHERE i.PackageID = trim(?1) AND IFNULL(p.Kind, 1) = ?2
ORDER BY i.LineID;
