-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @UserID varchar(10)
-- @OldRoomID varchar(10)
-- @NewRoomID varchar(10)
-- @TransNum int
-- @Mode int
-- Settles a pending room transfer: Mode 1 confirms it and moves the admission
-- into the new room (once: a transfer already applied is not applied again),
-- Mode 2 revokes it. Only a pending request of that admission is touched.
UPDATE patient_data.tbPatient
SET RoomID = (SELECT r.RoomID FROM patient_data.tbRoom AS r WHERE r.RoomID = trim(?5)),
    RoomRate = (SELECT r.RoomRate FROM patient_data.tbRoom AS r WHERE r.RoomID = trim(?5)),
    StationID = (SELECT r.StationID FROM patient_data.tbRoom AS r WHERE r.RoomID = trim(?5))
WHERE ?7 = 1 AND IDNum = ?2 AND IFNULL(RoomID, '') <> trim(?5)
  AND EXISTS (SELECT 1 FROM patient_data.tbRoom AS r WHERE r.RoomID = trim(?5))
  AND EXISTS (SELECT 1 FROM patient_data.tbRoom_Transfer_Communication AS t
              WHERE t.TransNum = ?6 AND t.IDNum = ?2 AND IFNULL(t.RecordStatus, '') = '');
UPDATE patient_data.tbRoomStay SET DateTo = tsql_now()
WHERE ?7 = 1 AND IDNum = ?2 AND DateTo IS NULL AND RoomID <> trim(?5)
  AND EXISTS (SELECT 1 FROM patient_data.tbRoom_Transfer_Communication AS t
              WHERE t.TransNum = ?6 AND t.IDNum = ?2 AND IFNULL(t.RecordStatus, '') = '');
INSERT INTO patient_data.tbRoomStay (IDNum, RoomID, StationID, RoomRate, DateFrom, DateTo, UserID)
SELECT ?2, r.RoomID, r.StationID, r.RoomRate, tsql_now(), NULL, ?3
FROM patient_data.tbRoom AS r
WHERE ?7 = 1 AND r.RoomID = trim(?5)
  AND NOT EXISTS (SELECT 1 FROM patient_data.tbRoomStay AS s
                  WHERE s.IDNum = ?2 AND s.DateTo IS NULL AND s.RoomID = r.RoomID)
  AND EXISTS (SELECT 1 FROM patient_data.tbRoom_Transfer_Communication AS t
              WHERE t.TransNum = ?6 AND t.IDNum = ?2 AND IFNULL(t.RecordStatus, '') = '');
UPDATE patient_data.tbRoom_Transfer_Communication
SET RecordStatus = CASE ?7 WHEN 1 THEN 'C' ELSE 'R' END, ProcessedBy = ?3, ProcessDate = tsql_now()
WHERE TransNum = ?6 AND IDNum = ?2 AND IFNULL(RecordStatus, '') = '';
