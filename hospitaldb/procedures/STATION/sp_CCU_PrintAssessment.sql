-- The assessment staged for its slip: every line saved under that number that
-- has not been revoked. Only this number's rows are replaced: another
-- workstation's slip may be printing.
CREATE OR ALTER PROCEDURE dbo.sp_CCU_PrintAssessment
    @AssessNum varchar(20)
AS
BEGIN
    SET NOCOUNT ON;
    DELETE FROM dbo.tbCCUAssessPrint WHERE AssessNum = LTRIM(RTRIM(@AssessNum));
    INSERT INTO dbo.tbCCUAssessPrint (AssessNum, RevenueID, ItemID, Description, Quantity, Amount, Remarks)
    SELECT a.AssessNum, a.RevenueID, a.ItemID, a.Description, a.Quantity, a.Amount, a.Remarks
    FROM dbo.tbCCUAssessment AS a
    WHERE a.AssessNum = LTRIM(RTRIM(@AssessNum)) AND LTRIM(RTRIM(@AssessNum)) <> ''
      AND ISNULL(a.Status, '') <> 'REVOKED'
    ORDER BY a.TransNum;
END
