-- @IDNum varchar(15)
-- The days the admission's released laboratory results span, for the day
-- columns of the tabular view: maxcol, the number of days from the first
-- result's day to the last one's, both counted; StartDate, the first
-- result's date and time. No row while the admission has no dated result.
SELECT CAST(julianday(date(max(r.ResultDate))) - julianday(date(min(r.ResultDate))) AS INTEGER) + 1 AS maxcol,
       min(r.ResultDate) AS StartDate
FROM laboratory.tbLabResult AS r
WHERE r.IDNum = ?1 AND IFNULL(r.Verified, 0) <> 0 AND r.ResultDate IS NOT NULL
GROUP BY r.IDNum;
