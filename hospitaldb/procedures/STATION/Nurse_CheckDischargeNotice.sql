-- @IDNum varchar(15)
-- The discharge notice of an admission (the Discharge Patient tab reads its
-- status); no row: no notice.
SELECT RECORDSTATUS AS RecordStatus, OrderedDate, BillUpTo, OperationDate, procedures, FinalDiagnosis,
       medicalfees, Remarks, Noticedate
FROM station.TBNURSEDISCHARGENOTICE
WHERE IDNUM = trim(?1);
