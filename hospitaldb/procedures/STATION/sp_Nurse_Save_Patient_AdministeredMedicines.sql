-- One administration under a new transaction number, counted once on the
-- stay's medicine list: a request issued in more than one line takes it on
-- one line, the first issued that still holds the quantity, else the one with
-- the most left. Returns the number it took (TransNum); the station reads
-- the number back itself, in its own transaction.
CREATE OR ALTER PROCEDURE dbo.sp_Nurse_Save_Patient_AdministeredMedicines
    @IDNum varchar(15),
    @DrugID varchar(20),
    @Quantity decimal(18, 4),
    @RequestNum varchar(20),
    @AdministeredDate datetime,
    @UserID varchar(10),
    @EnteredBy varchar(10),
    @TransRequestNum varchar(20),
    @Remarks varchar(max)
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @TransNum int;

    -- UPDLOCK, HOLDLOCK: a locking read of the last number (under
    -- READ_COMMITTED_SNAPSHOT too) whose range lock keeps every other
    -- administration's number waiting until the caller's transaction ends.
    BEGIN TRANSACTION;
    SELECT @TransNum = ISNULL(MAX(a.TransNum), 0) + 1
    FROM dbo.tbNurse_AdministeredMedicines AS a WITH (UPDLOCK, HOLDLOCK);
    INSERT INTO dbo.tbNurse_AdministeredMedicines
        (TransNum, IDNum, DrugID, Quantity, RequestNum, AdministeredDate, UserID, EnteredBy, TransRequestNum, Remarks,
         EnteredDate)
    VALUES (@TransNum, LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@DrugID)), @Quantity, LTRIM(RTRIM(@RequestNum)),
            @AdministeredDate, @UserID, @EnteredBy, LTRIM(RTRIM(@TransRequestNum)), @Remarks, GETDATE());
    UPDATE dbo.tbNursePatientMedicines
    SET QtyAdministered = ISNULL(QtyAdministered, 0) + @Quantity
    WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND DrugID = LTRIM(RTRIM(@DrugID)) AND RequestNum = LTRIM(RTRIM(@RequestNum))
      AND ISNULL(SequenceNumber, -1) = (
        SELECT TOP (1) ISNULL(x.SequenceNumber, -1)
        FROM dbo.tbNursePatientMedicines AS x
        WHERE x.IDNum = LTRIM(RTRIM(@IDNum)) AND x.DrugID = LTRIM(RTRIM(@DrugID))
          AND x.RequestNum = LTRIM(RTRIM(@RequestNum))
        ORDER BY CASE WHEN ISNULL(x.QtyIssued, 0) - ISNULL(x.QtyAdministered, 0) >= @Quantity THEN 1 ELSE 0 END DESC,
                 CASE WHEN ISNULL(x.QtyIssued, 0) - ISNULL(x.QtyAdministered, 0) >= @Quantity THEN x.SequenceNumber END,
                 ISNULL(x.QtyIssued, 0) - ISNULL(x.QtyAdministered, 0) DESC, x.SequenceNumber);
    COMMIT TRANSACTION;

    SELECT @TransNum AS TransNum;
END
