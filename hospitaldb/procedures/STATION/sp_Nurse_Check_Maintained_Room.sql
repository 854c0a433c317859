-- @IDNum varchar(15)
-- The room the stay still keeps after a transfer (closed once ClosedDate is
-- set); no row when it keeps none.
SELECT r.OldRoomID AS OldRoomID, r.Station AS Station, r.RoomRate AS RoomRate
FROM station.tbNurseMaintainedRoom AS r
WHERE r.IDNum = ?1 AND r.ClosedDate IS NULL
ORDER BY r.TransNum DESC
LIMIT 1;
