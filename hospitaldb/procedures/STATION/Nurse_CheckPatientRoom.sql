-- @IDNum varchar(15)
-- @HospNum varchar(15)
-- @RoomID varchar(10)
-- A row only when the admission's current room is not the one the ward shows.
SELECT p.RoomID AS RoomID, p.StationID AS StationID
FROM patient_data.tbPatient AS p
WHERE p.IDNum = ?1 AND IFNULL(p.RoomID, '') <> ?3;
