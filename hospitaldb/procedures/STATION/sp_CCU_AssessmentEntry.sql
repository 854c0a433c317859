-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @PatientName varchar(100)
-- @AssessDate datetime
-- @ItemID varchar(20)
-- @Quantity varchar(30)
-- @AssessNum varchar(20)
-- @Amount varchar(30)
-- @UserID varchar(10)
-- @RevenueID varchar(10)
-- @DoctorCode varchar(10)
-- @DoctorName varchar(100)
-- @Remarks varchar(500) = ''
-- @SpecimenID varchar(10) = ''
-- One assessment line waiting at the cashier. The description is the item's
-- own name, found by its department: a stock item, a doctor, another revenue
-- item, or an exam of the department's own list (laboratory, X-ray,
-- ultrasound, CT, heart station, nuclear, physical therapy, pulmonary).
-- Quantities and amounts keep their columns' four places, rounded as SQL Server rounds them.
INSERT INTO station.tbCCUAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, Description, Quantity, AssessNum,
    Amount, UserID, RevenueID, DoctorCode, DoctorName, Remarks, SpecimenID, StationID, Status)
VALUES (trim(?1), trim(?2), ?3, ?4, trim(?5),
        COALESCE(
            CASE WHEN upper(trim(?10)) = 'MD' THEN
                (SELECT trim(d.Lastname) || ', ' || trim(d.Firstname) FROM build_file.tbCoDoctor AS d
                 WHERE d.DoctorID = trim(?5)) END,
            (SELECT i.ItemName FROM inventory.tbInvItem AS i
             JOIN build_file.tbCoRevenueCode AS r ON r.RevenueID = trim(?10) AND IFNULL(r.LocationID, '') <> ''
             WHERE i.ItemID = trim(?5)),
            (SELECT o.OtherRevenue FROM build_file.tbCoOtherRevenue AS o
             WHERE o.OtherRevenueID = trim(?5) AND o.OtherSectionID = trim(?10)),
            CASE upper(trim(?10))
                WHEN 'LB' THEN (SELECT e.LabExam FROM build_file.tbCoLabExam AS e WHERE e.LabexamID = trim(?5))
                WHEN 'XR' THEN (SELECT e.XrayExam FROM build_file.tbCoXrayExam AS e WHERE e.XrayexamID = trim(?5))
                WHEN 'US' THEN (SELECT e.UltraExam FROM build_file.tbCoUltraExam AS e WHERE e.UltraexamID = trim(?5))
                WHEN 'CT' THEN (SELECT e.CTExam FROM build_file.tbCoCTExam AS e WHERE e.CtExamID = trim(?5))
                WHEN 'HS' THEN (SELECT e.HSExam FROM build_file.tbCoHSExam AS e WHERE e.HSExamID = trim(?5))
                WHEN 'NU' THEN (SELECT e.NuclearExam FROM build_file.tbCoNucExam AS e WHERE e.NucExamID = trim(?5))
                WHEN 'PT' THEN (SELECT e.PTExam FROM build_file.tbCoPTExam AS e WHERE e.PTExamID = trim(?5))
                WHEN 'PA' THEN (SELECT e.RTSExam FROM build_file.tbCoRTSExam AS e WHERE e.RTSExamID = trim(?5))
            END,
            trim(?5)),
        CASE WHEN instr(?6, '/') > 0 AND tsql_decimal(substr(?6, instr(?6, '/') + 1)) <> 0
             THEN tsql_decimal(tsql_decimal(substr(?6, 1, instr(?6, '/') - 1)) / tsql_decimal(substr(?6, instr(?6, '/') + 1)), 4)
             ELSE tsql_decimal(?6, 4) END,
        trim(?7), tsql_decimal(?8, 4), ?9, trim(?10), NULLIF(trim(?11), ''), NULLIF(trim(?12), ''),
        NULLIF(?13, ''), NULLIF(trim(?14), ''),
        NULL, 'Pending');
