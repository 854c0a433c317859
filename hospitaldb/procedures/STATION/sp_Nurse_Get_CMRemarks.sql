-- @Kind int
-- Canned cancellation remarks of one kind. The picker hands back the second column.
SELECT RemarkID AS ID, Remarks
FROM station.tbNurseCMRemarks
WHERE Kind = ?1 AND IFNULL(Status, '') COLLATE TSQL <> 'I'
ORDER BY RemarkID;
