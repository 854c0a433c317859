-- The server's date and time, by the clock GETDATE() reads.
SELECT tsql_now() AS Tdate;
