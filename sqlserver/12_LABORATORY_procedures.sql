:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The laboratory request form's procedures of this version, in LABORATORY.
-- Run after 01_tables.sql, which adds tbLabRequestForm.HostName.
--
-- A staged line of the printed request form carries the workstation that
-- saved it (HOST_NAME()), and the clean-up deletes only the user's lines of
-- its own workstation (and those with no workstation, an older version's):
-- a user signed on at two workstations prints on each only the form saved
-- there, and a clean-up on one leaves the other's lines.

USE LABORATORY;
GO

-- One line of the user's printed laboratory request form.
CREATE OR ALTER PROCEDURE dbo.nsc_Lab_SaveRequestForm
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
GO

-- The user's staged request-form lines of this workstation (and those without one).
CREATE OR ALTER PROCEDURE dbo.nsc_Lab_CleanUp_tbLabRequestForm
    @UserID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;

    DELETE FROM dbo.tbLabRequestForm
    WHERE UserID = @UserID AND (HostName = HOST_NAME() OR HostName IS NULL);
END
GO
