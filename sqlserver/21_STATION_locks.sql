:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The lock that keeps two workstations from crediting one line twice. A
-- revoke, a return, an administration and a going-home quantity each read what
-- is left of their line inside their own transaction and write against it;
-- under READ COMMITTED (and under READ_COMMITTED_SNAPSHOT not at all) that read
-- holds no lock to its end, so two saves a few milliseconds apart both saw the
-- line whole. Each such save now calls nsc_LockLine with its line's key first:
-- an exclusive application lock owned by the save's transaction, given up by
-- its commit or rollback. Only this program takes it: no table is locked, and
-- the billing office's programs never wait on it.
USE STATION;
GO

CREATE OR ALTER PROCEDURE dbo.nsc_LockLine
    @Resource nvarchar(255)
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Result int;
    -- 0 or 1: granted; -1 time-out, -2 cancelled, -3 deadlock victim, -999 error.
    EXEC @Result = sp_getapplock @Resource = @Resource, @LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = 10000;
    IF @Result < 0
        RAISERROR('Another workstation is saving this line now. Nothing was saved: please try again in a moment.', 16, 1);
END
GO
