-- @Ward varchar(10)
-- The station's pending hemodialysis requests, the oldest first. Ten columns
-- for the station's list; the second is the key that revoking takes.
SELECT h.idnum AS "Adm. No.", CAST(h.RequestKey AS TEXT) AS "Request No.",
       CASE WHEN m.HospNum IS NULL THEN '' ELSE trim(m.LastName) || ', ' || trim(IFNULL(m.FirstName, '')) END
         AS "Patient Name",
       h.ScheduleDate AS "Schedule", h.Transdate AS "Date Requested", h.RoomID AS "Room",
       h.Duration AS "Duration", IFNULL(d.Description, '') AS "Dialyzer",
       CASE h.ChargeType WHEN '1' THEN 'CHARGE' ELSE 'CASH' END AS "Transaction",
       h.PayOrService AS "Class"
FROM hemodialysis.tbHemo_Communication AS h
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = h.HospNum
LEFT JOIN hemodialysis.tbHemoDialyzer AS d ON d.DialyzerID = h.DialyzerID
WHERE h.Ward = ?1 AND IFNULL(h.recordstatus, '') = ''
ORDER BY h.Transdate;
