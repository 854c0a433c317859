-- @RequestKey varchar(20)
-- Takes a pending request back: it is no longer pending.
UPDATE hemodialysis.tbHemo_Communication
SET recordstatus = 'R', RevokeDate = tsql_now()
WHERE RequestKey = CAST(trim(?1) AS INTEGER) AND IFNULL(recordstatus, '') = '';
