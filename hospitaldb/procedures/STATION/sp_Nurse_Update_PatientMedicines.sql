-- @RequestNum varchar(20)
-- @QtyReceived decimal(18,4)
-- @OrderDate datetime
-- @UserID varchar(10)
-- Quantity received from the patient and the order date of the doctor of one
-- medicine line. A Null order date clears it (the nurse unticked it).
UPDATE station.tbNursePatientMedicines
SET QtyReceived = ?2,
    OrderDate = ?3,
    UpdatedBy = ?4,
    UpdateDate = tsql_now()
WHERE RequestNum = trim(?1);
