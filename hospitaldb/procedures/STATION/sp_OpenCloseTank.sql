-- @StationID varchar(10)
-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @OpeningTime datetime
-- @UserID varchar(10)
-- @Action varchar(1)
-- Action 0 opens a tank (or switches piped oxygen on) for the admission; action 1
-- switches the admission's piped oxygen of that item off.
INSERT INTO station.tbOpenClosetank (IDNum, HospNum, StationID, ItemID, Status, openingtime, OpenBy)
SELECT trim(?3), trim(?2), trim(?1), trim(?4), 1, ?5, trim(?6)
WHERE trim(?7) = '0';
UPDATE station.tbOpenClosetank SET Status = 0, ClosingTime = tsql_now(), CloseBy = trim(?6)
WHERE trim(?7) = '1' AND IDNum = trim(?3) AND ItemID = trim(?4) AND Status = 1;
