-- @IDNum varchar(15)
-- @RoomID varchar(10)
-- @Station varchar(10)
-- @RoomRate money
-- @UserID varchar(10)
-- @PreviousRoomID varchar(10)
-- Puts another room in place of the room the admission keeps. An admission
-- that keeps none is left as it is.
UPDATE station.tbNurseMaintainedRoom
SET OldRoomID = trim(?2), Station = trim(?3), RoomRate = ?4, PreviousRoomID = trim(?6), UserID = trim(?5),
    TransDate = tsql_now()
WHERE TransNum = (SELECT r.TransNum FROM station.tbNurseMaintainedRoom AS r
                  WHERE r.IDNum = trim(?1) AND r.ClosedDate IS NULL ORDER BY r.TransNum DESC LIMIT 1);
