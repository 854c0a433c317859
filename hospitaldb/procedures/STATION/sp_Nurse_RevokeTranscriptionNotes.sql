-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @TransNum varchar(20)
-- Revokes the note lines of a code under one transcription number that are
-- still pending; a processed or revoked line stays as it is.
UPDATE station.tbNurseTranscriptionNotes
SET Status = 'REVOKED', RevokeDate = tsql_now()
WHERE IDNum = trim(?1) AND ItemID = trim(?2) AND IFNULL(TransNum, '') = trim(?3)
  AND IFNULL(trim(Status), '') <> 'REVOKED' AND substr(IFNULL(trim(Status), ''), 1, 2) <> 'OR';
