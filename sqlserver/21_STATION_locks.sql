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
    DECLARE @Opened int;
    -- The lock is owned by the save's transaction, and the save sends this
    -- call first. With autocommit off, Microsoft's ODBC drivers run the
    -- connection with IMPLICIT_TRANSACTIONS on, where a transaction opens at
    -- the first statement that reads or writes a table, and EXEC is none: no
    -- transaction would be open yet. A read of a table opens it here (in that
    -- mode a procedure may leave it open: it is the client's to commit).
    -- Where one is open already (FreeTDS begins one) nothing changes.
    IF @@TRANCOUNT = 0
    BEGIN
        SELECT @Opened = COUNT(*) FROM dbo.tbNurseRightsAdministrators;
    END
    EXEC @Result = sp_getapplock @Resource = @Resource, @LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = 10000;
    -- 0 or 1: granted. Otherwise the save stops, saying what happened.
    IF @Result = -1
        RAISERROR('Another workstation is saving this line now. Nothing was saved: please try again in a moment.', 16, 1);
    ELSE IF @Result = -2
        RAISERROR('The server cancelled this save''s wait for its line. Nothing was saved: please try again.', 16, 1);
    ELSE IF @Result = -3
        RAISERROR('This save and another workstation''s were waiting for each other, and the server stopped this one (a deadlock). Nothing was saved: please try again.', 16, 1);
    ELSE IF @Result < 0
        RAISERROR('The server could not lock this line: sp_getapplock reported an error (%d), as it does outside a transaction. Nothing was saved.', 16, 1, @Result);
END
GO
