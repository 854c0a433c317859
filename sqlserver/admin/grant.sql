:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- What the station's database user needs on this version's objects, and nothing
-- more: EXECUTE on its procedures, SELECT on its views and on the tables it
-- created, and the writes to the hospital's tables that the earlier program
-- never made (the columns 01_tables.sql adds). Run after every numbered
-- script, with the station's user name:
--     sqlcmd -S <server> -U <dba> -b -I -v StationUser=ccu -i sqlserver/admin/grant.sql
-- The user must exist in each database named below (the login mapped to it).

USE STATION;
GO

GRANT EXECUTE ON dbo.nsc_LockLine TO [$(StationUser)];
GRANT SELECT ON dbo.tbNurseRightsAdministrators TO [$(StationUser)];
GRANT SELECT ON dbo.tbNurseHSResult TO [$(StationUser)];
GRANT SELECT ON dbo.tbNurseNeuroResult TO [$(StationUser)];
GRANT SELECT ON dbo.tbNurseDischargeList TO [$(StationUser)];
-- The program gives the slip lines the hospital's procedures have just staged
-- their slip's number and its own ID; the user's other rights on
-- the table (the staging procedures, the delete, the slip report's read)
-- are the earlier program's.
GRANT UPDATE (ChargeSlip, HostName) ON dbo.tbCCUChargePrint TO [$(StationUser)];
GO

USE PATIENT_DATA;
GO

-- The final discharge updates dbo.tbPatient and dbo.tbRoomStay. Where dbo owns
-- them, as it owns the procedure, EXECUTE is all the user needs (ownership
-- chaining within the database). Where another owner holds them, grant the
-- user UPDATE on the columns the README lists, or sign the procedure with a
-- certificate whose user has it.
GRANT EXECUTE ON dbo.nsc_Adm_DischargePatient TO [$(StationUser)];
GO

USE BILLING;
GO

GRANT SELECT ON dbo.InPatientBillLines TO [$(StationUser)];
GRANT SELECT ON dbo.OutPatientBillLines TO [$(StationUser)];
GRANT SELECT ON dbo.BillLines TO [$(StationUser)];
GO

USE INVENTORY;
GO

GRANT EXECUTE ON dbo.nsc_Drug_ListIssued TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Drug_QuantityIssued TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Drug_ListPosted TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Drug_TakeCreditMemo TO [$(StationUser)];
GRANT SELECT ON dbo.StockCardLines TO [$(StationUser)];
GRANT SELECT ON dbo.tbInvCounters TO [$(StationUser)];
GO

USE BUILD_FILE;
GO

GRANT SELECT ON dbo.tbCoStation TO [$(StationUser)];
GRANT SELECT ON dbo.tbCoDosage TO [$(StationUser)];
GRANT SELECT ON dbo.tbCoLabSection TO [$(StationUser)];
GO

USE RADIOLOGY;
GO

GRANT SELECT ON dbo.tbRadiologist TO [$(StationUser)];
GO

USE LABORATORY;
GO

GRANT EXECUTE ON dbo.nsc_Lab_ViewResults TO [$(StationUser)];
GRANT SELECT ON dbo.tbLabResult TO [$(StationUser)];
GO
