-- @ScheduleDate datetime
-- The confirmed operations of one day, by starting time: the room, the start,
-- the length in minutes, the text and the category (NULL when none).
SELECT r.RoomName AS RoomName, s.StartTime AS StartTime, s.Length AS Length, s.Description AS Description,
       c.CategoryName AS CategoryName
FROM schedule.tbORSchedule AS s
JOIN schedule.tbORRoom AS r ON r.RoomID = s.RoomID
LEFT JOIN schedule.tbORCategory AS c ON c.CategoryID = s.CategoryID
WHERE date(s.StartTime) = date(?1)
ORDER BY s.StartTime, r.RoomName;
