-- One assessment line waiting at the cashier. The description is the item's
-- own name, found by its department: a doctor, a stock item, another revenue
-- item, or an exam of the department's own list.
CREATE OR ALTER PROCEDURE dbo.sp_CCU_AssessmentEntry
    @HospNum varchar(15),
    @IDNum varchar(15),
    @PatientName varchar(100),
    @AssessDate datetime,
    @ItemID varchar(20),
    @Quantity varchar(30),
    @AssessNum varchar(20),
    @Amount varchar(30),
    @UserID varchar(10),
    @RevenueID varchar(10),
    @DoctorCode varchar(10),
    @DoctorName varchar(100),
    @Remarks varchar(500) = '',
    @SpecimenID varchar(10) = ''
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Item varchar(20) = LTRIM(RTRIM(@ItemID));
    DECLARE @Dept varchar(10) = LTRIM(RTRIM(@RevenueID));
    DECLARE @Slash int = CHARINDEX('/', @Quantity);
    DECLARE @Qty decimal(38, 10) =
        CASE WHEN @Slash > 0 AND CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4)) <> 0
             THEN CAST(LEFT(@Quantity, @Slash - 1) AS decimal(18, 4)) / CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4))
             ELSE CAST(@Quantity AS decimal(18, 4)) END;
    INSERT INTO dbo.tbCCUAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, Description, Quantity, AssessNum,
        Amount, UserID, RevenueID, DoctorCode, DoctorName, Remarks, SpecimenID, StationID, Status)
    SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)), @PatientName, @AssessDate, @Item,
           COALESCE(
               CASE WHEN UPPER(@Dept) = 'MD' THEN
                   (SELECT LTRIM(RTRIM(d.Lastname)) + ', ' + LTRIM(RTRIM(d.Firstname)) FROM BUILD_FILE.dbo.tbCoDoctor AS d
                    WHERE d.DoctorID = @Item) END,
               (SELECT i.ItemName FROM INVENTORY.dbo.tbInvItem AS i
                JOIN BUILD_FILE.dbo.tbCoRevenueCode AS r ON r.RevenueID = @Dept AND ISNULL(r.LocationID, '') <> ''
                WHERE i.ItemID = @Item),
               (SELECT o.OtherRevenue FROM BUILD_FILE.dbo.tbCoOtherRevenue AS o
                WHERE o.OtherRevenueID = @Item AND o.OtherSectionID = @Dept),
               CASE UPPER(@Dept)
                   WHEN 'LB' THEN (SELECT e.LabExam FROM BUILD_FILE.dbo.tbCoLabExam AS e WHERE e.LabexamID = @Item)
                   WHEN 'XR' THEN (SELECT e.XrayExam FROM BUILD_FILE.dbo.tbCoXrayExam AS e WHERE e.XrayexamID = @Item)
                   WHEN 'US' THEN (SELECT e.UltraExam FROM BUILD_FILE.dbo.tbCoUltraExam AS e WHERE e.UltraexamID = @Item)
                   WHEN 'CT' THEN (SELECT e.CTExam FROM BUILD_FILE.dbo.tbCoCTExam AS e WHERE e.CtExamID = @Item)
                   WHEN 'HS' THEN (SELECT e.HSExam FROM BUILD_FILE.dbo.tbCoHSExam AS e WHERE e.HSExamID = @Item)
                   WHEN 'NU' THEN (SELECT e.NuclearExam FROM BUILD_FILE.dbo.tbCoNucExam AS e WHERE e.NucExamID = @Item)
                   WHEN 'PT' THEN (SELECT e.PTExam FROM BUILD_FILE.dbo.tbCoPTExam AS e WHERE e.PTExamID = @Item)
                   WHEN 'PA' THEN (SELECT e.RTSExam FROM BUILD_FILE.dbo.tbCoRTSExam AS e WHERE e.RTSExamID = @Item)
               END,
               @Item),
           @Qty, LTRIM(RTRIM(@AssessNum)), CAST(@Amount AS decimal(19, 4)), @UserID, @Dept,
           NULLIF(LTRIM(RTRIM(@DoctorCode)), ''), NULLIF(LTRIM(RTRIM(@DoctorName)), ''), NULLIF(@Remarks, ''),
           NULLIF(LTRIM(RTRIM(@SpecimenID)), ''), NULL, 'Pending';
END
