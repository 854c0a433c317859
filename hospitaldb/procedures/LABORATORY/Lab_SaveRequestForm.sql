-- One line of the user's printed laboratory request form.
CREATE OR ALTER PROCEDURE dbo.Lab_SaveRequestForm
    @Source varchar(10),
    @LabexamID varchar(10),
    @Specimen varchar(100),
    @UserID varchar(10),
    @SectionCode varchar(10),
    @Nurse varchar(100),
    @RequestType varchar(10),
    @AccountNum varchar(15),
    @RequestNum varchar(20),
    @DoctorID varchar(10),
    @RequestDate datetime,
    @PrintedBy varchar(10)
AS
BEGIN
    SET NOCOUNT ON;

    INSERT INTO dbo.tbLabRequestForm
        (Source, LabexamID, Specimen, UserID, SectionCode, Nurse, RequestType, AccountNum, RequestNum, DoctorID,
         RequestDate, PrintedBy, HostName)
    VALUES (@Source, @LabexamID, @Specimen, @UserID, @SectionCode, @Nurse, @RequestType, @AccountNum, @RequestNum,
            @DoctorID, @RequestDate, @PrintedBy, HOST_NAME());
END
