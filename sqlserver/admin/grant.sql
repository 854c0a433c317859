:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- What the station's database user needs on this version's objects, and nothing
-- more: EXECUTE on its procedures, SELECT on its views and on the tables it
-- created. Run after every numbered script, with the station's user name:
--     sqlcmd -S <server> -U <dba> -b -I -v StationUser=ccu -i sqlserver/admin/grant.sql
-- The user must exist in each database named below (the login mapped to it).

USE STATION;
GO

GRANT EXECUTE ON dbo.nsc_sp_VerifyCCU_Charges TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_VerifyNurse_Charges TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_List_All_CCUCharges TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_CCU_SaveChargePrint TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_CCU_ReprintChargeSlip TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_CCU_PrintAssessment TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_NurseReq_RmTransfer TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_GetRequestByRevenueID TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Nurse_dischargeList TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_Get_Patient_CurrentPostedProcedure TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_Check_RemoteControl_Charges TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Check_NotAdministeredMeds TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_Nurse_GetPatientMedicines TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_Nurse_Save_Patient_AdministeredMedicines TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Nurse_AppendCharging TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Nurse_UpdateCharging TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_CCU_AssessmentEntry TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Nurse_CheckExam_Posted TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_LockLine TO [$(StationUser)];
GRANT SELECT ON dbo.tbNurseRightsAdministrators TO [$(StationUser)];
GRANT SELECT ON dbo.tbNurseHSResult TO [$(StationUser)];
GRANT SELECT ON dbo.tbNurseNeuroResult TO [$(StationUser)];
GRANT SELECT ON dbo.tbNurseDischargeList TO [$(StationUser)];
GO

USE PATIENT_DATA;
GO

GRANT EXECUTE ON dbo.nsc_sp_Adm_RoomTransfer TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_Adm_CensusByStation TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Adm_DischargePatient TO [$(StationUser)];
GO

USE BILLING;
GO

GRANT EXECUTE ON dbo.nsc_sp_billing_search_for_patient_transactions_Kidney TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_sp_billing_search_for_patient_transactions_Kidney_Consolidated TO [$(StationUser)];
GRANT SELECT ON dbo.InPatientBillLines TO [$(StationUser)];
GRANT SELECT ON dbo.OutPatientBillLines TO [$(StationUser)];
GRANT SELECT ON dbo.BillLines TO [$(StationUser)];
GO

USE INVENTORY;
GO

GRANT EXECUTE ON dbo.nsc_Drug_ListIssued TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Drug_QuantityIssued TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Drug_ListPosted TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Drug_ListPostedDrugs TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Pharma_GetActualAmount TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Pharma_GetCMPrint TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Pharma_AppendCM TO [$(StationUser)];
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

GRANT EXECUTE ON dbo.nsc_Lab_SaveRequestForm TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Lab_CleanUp_tbLabRequestForm TO [$(StationUser)];
GRANT EXECUTE ON dbo.nsc_Lab_ViewResults TO [$(StationUser)];
GRANT SELECT ON dbo.tbLabResult TO [$(StationUser)];
GO
