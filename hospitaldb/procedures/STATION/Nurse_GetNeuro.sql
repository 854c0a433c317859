-- @IDNum varchar(15)
-- The admission's neurology examinations with results, oldest first; section
-- "A" is an EEG.
SELECT r.Code AS Code, r.Description AS Description, r.RequestDate AS "Request Date/Time",
       r.ChargeSlip AS "Charge Slip", r.RequestNum AS "Request No.", r.Section AS Section,
       r.FileNumber AS "File Number"
FROM station.tbNurseNeuroResult AS r
WHERE r.IDNum = ?1
ORDER BY r.RequestDate, r.rowid;
