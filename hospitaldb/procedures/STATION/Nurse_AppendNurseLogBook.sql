-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @PatientType varchar(1)
-- @ItemID varchar(20)
-- @Amount varchar(30)
-- @Quantity varchar(30)
-- @DosageID varchar(20)
-- @SectionID varchar(10)
-- @RequestDate datetime
-- @RevenueID varchar(10)
-- @DoctorCode varchar(10)
-- @Blank varchar(10)
-- @UserID varchar(10)
-- @Remarks varchar(max)
-- @Description varchar(255)
-- @StationID varchar(10)
-- @Stat varchar(5)
-- @GenericFlag varchar(5)
-- @SpecimenID varchar(10)
-- @TransplantID varchar(5)
-- @DialysisID varchar(5)
-- @AMPickUp int
-- @DoctorName varchar(100)
-- @PortableFlag int = 0
-- @ProcedureReason varchar(max) = ''
-- One request line: a new request number, an open line in the communication
-- file (seen at once by the Requestnum query of the same save) and its log-book
-- row. Amount and quantity arrive as the grid texts: a fraction such as 1/2 is
-- taken as its value, a text that is no number fails the call.
-- Quantities and amounts keep their columns' four places, rounded as SQL Server rounds them.
INSERT OR IGNORE INTO station.tbNurseCounters (CounterName, LastValue) VALUES ('RequestNum', 0);
-- Never hand out a number below one already in use (rows loaded from elsewhere).
UPDATE station.tbNurseCounters
SET LastValue = max(LastValue,
                    IFNULL((SELECT CAST(Requestnum AS INTEGER) FROM station.tbNurseCommunicationFile
                            ORDER BY rowid DESC LIMIT 1), 0)) + 1
WHERE CounterName = 'RequestNum';
INSERT INTO station.tbNurseCommunicationFile
    (Requestnum, IDNum, HospNum, PatientType, RevenueID, ItemID, Description, Amount, Quantity,
     DosageID, SectionID, SpecimenID, RequestDate, DoctorCode, DoctorName, UserID, Remarks,
     StationID, Stat, GenericFlag, TransplantID, DialysisID, AMPickUp, PortableFlag,
     ProcedureReason, TransKey, RecordStatus)
SELECT CAST(c.LastValue AS TEXT), ?2, ?1, ?3, trim(?10), trim(?4), ?15,
       tsql_decimal(?5, 4),
       CASE WHEN instr(?6, '/') > 0 AND tsql_decimal(substr(?6, instr(?6, '/') + 1)) <> 0
            THEN tsql_decimal(tsql_decimal(substr(?6, 1, instr(?6, '/') - 1)) / tsql_decimal(substr(?6, instr(?6, '/') + 1)), 4)
            ELSE tsql_decimal(?6, 4) END,
       trim(?7), trim(?8), trim(?19), ?9, trim(?11), ?23, ?13, ?14,
       ?16, trim(?17), trim(?18), trim(?20), trim(?21), ?22, ?24,
       ?25, trim(?13) || '-' || strftime('%Y%m%d%H%M%S', ?9), NULL
FROM station.tbNurseCounters AS c
WHERE c.CounterName = 'RequestNum';
INSERT INTO station.tbNurseLogBook
    (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount, Requestnum,
     RequestDate, UserID, StationID, TransDate)
SELECT f.IDNum, f.HospNum, f.RevenueID, f.ItemID, f.Description, f.Quantity, f.Amount, f.Requestnum,
       f.RequestDate, f.UserID, f.StationID, tsql_now()
FROM station.tbNurseCommunicationFile AS f
WHERE f.rowid = last_insert_rowid();
