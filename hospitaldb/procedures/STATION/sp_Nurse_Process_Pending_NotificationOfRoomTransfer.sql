-- @StationID varchar(10)
-- @Kind int
-- The room-transfer requests still pending: Kind 1 those coming to the station
-- (for it to confirm), Kind 2 those the station has sent; oldest first.
SELECT rtrim(IFNULL(rtrim(m.LastName), '') || ', ' || IFNULL(rtrim(m.FirstName), '') || ' ' || IFNULL(rtrim(m.MiddleName), '')) AS "Patient Name",
       t.HospNum AS HospNum,
       t.IDNum AS IDNum,
       t.RequestDate AS "Request Date",
       t.OriginalRoomID AS "From Room#",
       t.DestinationRoomID AS "To Room#",
       t.RoomRate AS "Room Rate",
       t.RequestedBy AS RequestedBy,
       t.FromStation AS FromStation,
       t.ToStation AS ToStation,
       t.TransNum AS TransNum
FROM patient_data.tbRoom_Transfer_Communication AS t
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = t.HospNum
WHERE IFNULL(t.RecordStatus, '') = ''
  AND ((?2 = 1 AND t.ToStation = ?1) OR (?2 <> 1 AND t.FromStation = ?1))
ORDER BY t.RequestDate, t.TransNum;
