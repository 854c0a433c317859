-- @IDNum varchar(15)
-- Run for the admission before a tank is closed. Piped oxygen's running cost
-- is charged by the piped-oxygen dialog itself, so nothing is left to compute.
SELECT ?1 AS IDNum WHERE 0 = 1;
