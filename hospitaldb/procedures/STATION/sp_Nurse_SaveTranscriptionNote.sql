-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @PatientType varchar(1)
-- @ItemID varchar(20)
-- @Amount varchar(30)
-- @Quantity varchar(20)
-- @DosageID varchar(20)
-- @Blank1 varchar(10)
-- @RequestDate datetime
-- @RevenueID varchar(10)
-- @DoctorCode varchar(10)
-- @Blank2 varchar(10)
-- @UserID varchar(10)
-- @Remarks varchar(max)
-- @Description varchar(255)
-- @StationID varchar(10)
-- @Flag varchar(5)
-- @GenericFlag varchar(5)
-- @TransNum varchar(20)
-- @RoomID varchar(10)
-- One pending transcription note line. The quantity is kept as typed beside
-- its value; amount and quantity that are no number fail the call.
-- Quantities and amounts keep their columns' four places, rounded as SQL Server rounds them.
INSERT INTO station.tbNurseTranscriptionNotes
    (TransNum, HospNum, IDNum, PatientType, ItemID, Amount, Quantity, QuantityText, DosageID, RequestDate, RevenueID,
     DoctorCode, UserID, Remarks, Description, StationID, Flag, GenericFlag, RoomID, Status)
VALUES (?19, ?1, ?2, ?3, ?4, tsql_decimal(?5, 4), tsql_decimal(?6, 4), ?6, ?7, ?9, ?10,
        ?11, ?13, ?14, ?15, ?16, ?17, ?18, ?20, '');
