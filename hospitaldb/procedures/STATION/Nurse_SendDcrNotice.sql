-- @IDNum varchar(15)
-- @UserID varchar(10)
-- @NoticeDate datetime
-- @OrderedDate datetime
-- @BillUpTo datetime
-- @OperationDate datetime
-- @FinalDiagnosis varchar(max)
-- @Procedures varchar(max)
-- @MedicalFees varchar(max)
-- @Remarks varchar(max)
-- @RecordStatus varchar(1)
-- @PatientName varchar(100)
-- @PatientType varchar(1)
-- @Reserved varchar(10) = NULL
-- @AutoOrderTime int = 0
-- The station's discharge order to billing, one row per admission: the first
-- send or save makes it, later ones overwrite it. A new send starts billing's
-- work over, so its clearance goes. An empty operation (or NONE) means none.
INSERT OR IGNORE INTO station.TBNURSEDISCHARGENOTICE (IDNUM) VALUES (trim(?1));
UPDATE station.TBNURSEDISCHARGENOTICE
   SET RECORDSTATUS = ?11, OrderedDate = ?4, BillUpTo = ?5,
       OperationDate = CASE WHEN upper(trim(IFNULL(?8, ''))) IN ('', 'NONE') THEN NULL ELSE ?6 END,
       procedures = ?8, FinalDiagnosis = ?7, medicalfees = ?9, Remarks = ?10, Noticedate = ?3,
       UserID = trim(?2), PatientName = trim(?12), PatientType = ?13, AutoOrderTime = ?15,
       DateCleared = NULL, GoodUpTo = NULL, ClearedBy = NULL
 WHERE IDNUM = trim(?1);
