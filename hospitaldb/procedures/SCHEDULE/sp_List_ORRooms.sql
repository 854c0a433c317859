-- The operating rooms, one row each, in the order of their codes.
SELECT RoomName AS "Room Name" FROM schedule.tbORRoom ORDER BY RoomID;
