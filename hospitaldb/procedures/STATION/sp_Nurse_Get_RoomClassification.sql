-- @RoomID varchar(10)
-- The room's price class letter; no row for an unknown room.
SELECT r.RoomClassID AS RoomClassID
FROM patient_data.tbRoom AS r
WHERE r.RoomID = ?1;
