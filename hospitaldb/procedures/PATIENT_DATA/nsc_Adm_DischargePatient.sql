-- @IDNum varchar(15)
-- @DischargeDate datetime
-- @DischargeResult varchar(50)
-- @DischargeDisposition varchar(50)
-- @UserID varchar(10)
-- @RoomID varchar(10)
-- @DoctorID varchar(10)
-- The discharge of an admission, written by the patient component: the stay
-- leaves its last room (empty: the room it holds) under the attending doctor
-- (empty: the one it has), and the room stay still open ends with it.
UPDATE patient_data.tbPatient
   SET DischargeDate = ?2, DischargeResult = ?3, DischargeDisposition = ?4, DischargedBy = trim(?5),
       RoomID = CASE WHEN trim(IFNULL(?6, '')) = '' THEN RoomID ELSE trim(?6) END,
       AttendingDr1 = CASE WHEN trim(IFNULL(?7, '')) = '' THEN AttendingDr1 ELSE trim(?7) END
 WHERE IDNum = trim(?1) AND DischargeDate IS NULL;
UPDATE patient_data.tbRoomStay SET DateTo = ?2 WHERE IDNum = trim(?1) AND DateTo IS NULL;
