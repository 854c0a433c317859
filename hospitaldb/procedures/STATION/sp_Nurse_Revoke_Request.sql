-- @RequestNum varchar(20)
-- @UserID varchar(10)
-- @Reason varchar(max) = ''
-- Revokes the open line of a request: it no longer comes back as pending.
-- A line already processed or revoked keeps its state and its stamps.
UPDATE station.tbNurseCommunicationFile
SET RecordStatus = 'R', RevokeBy = trim(?2), RevokeDate = tsql_now(), RevokeReason = ?3
WHERE Requestnum = trim(?1) AND trim(IFNULL(RecordStatus, '')) = '';
