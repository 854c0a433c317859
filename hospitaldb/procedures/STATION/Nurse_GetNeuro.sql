-- @IDNum varchar(15)
-- Dates as "mm/dd/yyyy hh:mm:ss AM/PM". The admission's neurology examinations with results, oldest first; section
-- "A" is an EEG.
SELECT r.Code AS Code, r.Description AS Description, CASE WHEN r.RequestDate IS NULL THEN NULL ELSE substr(r.RequestDate, 6, 2) || '/' || substr(r.RequestDate, 9, 2) || '/' || substr(r.RequestDate, 1, 4) || ' ' || printf('%02d', (CAST(substr(r.RequestDate, 12, 2) AS INTEGER) + 11) % 12 + 1) || substr(r.RequestDate, 14, 6) || CASE WHEN substr(r.RequestDate, 12, 2) < '12' THEN ' AM' ELSE ' PM' END END
           AS "Request Date/Time",
       r.ChargeSlip AS "Charge Slip", r.RequestNum AS "Request No.", r.Section AS Section,
       r.FileNumber AS "File Number"
FROM station.tbNurseNeuroResult AS r
WHERE r.IDNum = ?1
ORDER BY r.RequestDate, r.rowid;
