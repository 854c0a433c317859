-- @IDNum varchar(15)
-- The discharge notice of an admission as last sent or saved, with the
-- status billing has set since; no row: no notice.
SELECT RECORDSTATUS AS RecordStatus, OrderedDate, BillUpTo, OperationDate, procedures, FinalDiagnosis,
       medicalfees, Remarks, Noticedate
FROM station.TBNURSEDISCHARGENOTICE
WHERE IDNUM = trim(?1);
