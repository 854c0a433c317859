-- Departments the station may charge, in list order (Status I = withdrawn).
SELECT RevenueID, ItemName
FROM station.tbNurseChargingCodes
WHERE IFNULL(Status, '') COLLATE TSQL <> 'I'
ORDER BY IFNULL(SortOrder, 2147483647), RevenueID COLLATE TSQL;
