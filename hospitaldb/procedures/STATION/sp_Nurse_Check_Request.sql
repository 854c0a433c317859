-- @RequestNum varchar(20)
-- The state of a request. Where several lines share the number, a processed
-- line speaks first, then a revoked one: one closed line closes the request.
SELECT f.StationID AS StationID,
       f.RecordStatus AS RecordStatus,
       f.RevokeBy AS RevokeBy,
       f.RevokeDate AS RevokeDate,
       f.ProcessBy AS ProcessBy,
       f.ProcessDate AS ProcessDate
FROM station.tbNurseCommunicationFile AS f
WHERE f.Requestnum = ?1
ORDER BY CASE upper(trim(IFNULL(f.RecordStatus, ''))) WHEN 'X' THEN 0 WHEN 'R' THEN 1 ELSE 2 END
LIMIT 1;
