-- @StationID varchar(10)
-- The operation requests a station sent, latest schedule first. By position:
-- 1 patient, 2 procedure, 3 surgeon, 4 schedule, 5 requested by, 6 admission
-- and 7 hospital number (the request's keys), 8 status, 9 request number.
SELECT trim(IFNULL(m.LastName, '')) || ', ' || trim(IFNULL(m.FirstName, '')) AS "Patient Name",
       IFNULL(o.OtherRevenue, IFNULL(q.ProcedureID, '')) AS "Procedure",
       CASE WHEN d.DoctorID IS NULL THEN IFNULL(q.SurgeonID, '')
            ELSE trim(IFNULL(d.Lastname, '')) || ', ' || trim(IFNULL(d.Firstname, '')) END AS "Surgeon",
       strftime('%m/%d/%Y ', q.ScheduleDate) || ltrim(substr(tsql_format_datetime(q.ScheduleDate, 100, -1), 13))
           AS "Schedule Date",
       IFNULL(q.RequestedBy, '') AS "Requested By",
       q.IDNum AS "Adm. No.",
       IFNULL(q.HospNum, '') AS "Hosp. No.",
       q.Status AS "Status",
       q.RequestID AS "Req. No."
FROM schedule.tbORRequest AS q
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = q.HospNum
LEFT JOIN build_file.tbCoOtherRevenue AS o ON o.OtherRevenueID = q.ProcedureID
LEFT JOIN build_file.tbCoDoctor AS d ON d.DoctorID = q.SurgeonID
WHERE q.StationID = ?1
ORDER BY q.ScheduleDate DESC, q.RequestID DESC;
