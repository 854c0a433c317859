-- @IDNum varchar(15)
-- @RoomID varchar(10)
-- @RequestDate datetime
-- @UserID varchar(10)
-- @RoomRate money
-- @TransferType varchar(5)
-- A request to move the admission into another room: the receiving station
-- confirms it from its notifications (sp_Nurse_Update_NotificationForRoomTransfer),
-- which is when the patient moves. The request records where the patient is now.
-- A room that does not exist, an admission no longer in the hospital, or the
-- room the patient is already in fails the call: no request is reported sent
-- that was not written, and none asks to move a patient where he lies.
SELECT tsql_raise(CASE
           WHEN NOT EXISTS (SELECT 1 FROM patient_data.tbRoom AS r WHERE r.RoomID = trim(?2))
               THEN 'Room ' || trim(?2) || ' does not exist. The request was not sent.'
           WHEN NOT EXISTS (SELECT 1 FROM patient_data.tbPatient AS p
                            WHERE p.IDNum = trim(?1) AND p.DischargeDate IS NULL)
               THEN 'Admission ' || trim(?1) || ' is not in the hospital. The request was not sent.'
           ELSE 'The patient is already in room ' || trim(?2) || '. The request was not sent.' END)
WHERE NOT EXISTS (SELECT 1 FROM patient_data.tbPatient AS p
                  JOIN patient_data.tbRoom AS r ON r.RoomID = trim(?2)
                  WHERE p.IDNum = trim(?1) AND p.DischargeDate IS NULL AND IFNULL(p.RoomID, '') <> r.RoomID);
INSERT INTO patient_data.tbRoom_Transfer_Communication
    (IDNum, HospNum, RecordStatus, OriginalRoomID, DestinationRoomID, RoomRate, FromStation, ToStation,
     RequestDate, RequestedBy, TransferType)
SELECT p.IDNum, p.HospNum, NULL, p.RoomID, r.RoomID, ?5, p.StationID, r.StationID, ?3, trim(?4), 'T'
FROM patient_data.tbPatient AS p
JOIN patient_data.tbRoom AS r ON r.RoomID = trim(?2)
WHERE p.IDNum = trim(?1) AND p.DischargeDate IS NULL AND IFNULL(p.RoomID, '') <> r.RoomID;
