-- @PatientName varchar(200)
-- @HospNum varchar(15)
-- @AttendingDoctor varchar(200)
-- @ExamName varchar(200)
-- @CivilStatus varchar(20)
-- @Age varchar(20)
-- @Sex varchar(10)
-- @AdmNum varchar(15)
-- @XrayNum varchar(20)
-- @Room varchar(10)
-- @TransDate datetime
-- @Interpretation varchar(max)
-- @Radiologist varchar(100)
-- @Address varchar(255)
-- @TelNum varchar(30)
-- @XrayNum2 varchar(20)
-- @ControlNum varchar(20)
-- @UserID varchar(10)
-- @Radiologist2 varchar(100)
-- @Remarks varchar(max)
-- @Blank varchar(10)
-- @RadCode varchar(10)
-- @Radiologist3 varchar(100)
-- @Radiologist4 varchar(100)
-- One result staged for the result report of the user and admission.
INSERT INTO radiology.tbRadioResult
    (PatientName, HospNum, AttendingDoctor, ExamName, CivilStatus, Age, Sex, AdmNum, XrayNum, Room, TransDate,
     Interpretation, Radiologist, Address, TelNum, XrayNum2, ControlNum, UserID, Radiologist2, Remarks, Blank,
     RadCode, Radiologist3, Radiologist4)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,
        ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24);
