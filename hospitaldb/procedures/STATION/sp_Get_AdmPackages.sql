-- @Kind int
-- The admission packages of the kind: code, description and gross amount, by code.
SELECT p.PackageID AS PackageID, p.Description AS Description, p.GrossAmount AS GrossAmount
FROM station.tbNurseAdmPackages AS p
WHERE IFNULL(p.Kind, 1) = ?1 AND IFNULL(p.Status, 'A') <> 'I'
ORDER BY p.PackageID;
