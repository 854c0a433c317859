-- The user's staged request-form lines of this workstation (and those without one).
CREATE OR ALTER PROCEDURE dbo.Lab_CleanUp_tbLabRequestForm
    @UserID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;

    DELETE FROM dbo.tbLabRequestForm
    WHERE UserID = @UserID AND (HostName = HOST_NAME() OR HostName IS NULL);
END
