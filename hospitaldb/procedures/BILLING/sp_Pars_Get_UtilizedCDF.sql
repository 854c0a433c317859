-- @HospNum varchar(15)
-- The patient's fund already applied outside the hospital bill: the fund rows that
-- carry a negative amount (applications), as a positive sum; always one row.
SELECT IFNULL(-sum(t.Amount), 0) AS Amount
FROM billing.tbParsCDFTransaction AS t
WHERE t.hospnum = ?1 AND t.Amount < 0;
