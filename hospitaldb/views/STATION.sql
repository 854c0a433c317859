-- Exam catalogues the request tab and the department pick lists open by name.
-- The client keeps rows whose Status is exactly A (and Common exactly Y for the first three).

CREATE TEMP VIEW "station$LaboratoryExams" AS
SELECT LabexamID AS Code, LabExam AS Description, Status, Common, SectionCode AS sectioncode
FROM build_file.tbCoLabExam;

CREATE TEMP VIEW "station$XrayExams" AS
SELECT XrayexamID AS Code, XrayExam AS Description, Status, Common
FROM build_file.tbCoXrayExam;

CREATE TEMP VIEW "station$UltraExams" AS
SELECT UltraexamID AS Code, UltraExam AS Description, Status, Common
FROM build_file.tbCoUltraExam;

-- Departments listed under Other Departments: name and two-letter code.
CREATE TEMP VIEW "station$OtherExams" AS
SELECT Revenue AS ItemName, RevenueID
FROM build_file.tbCoRevenueCode
WHERE IsOtherDepartment = 1;

CREATE TEMP VIEW "station$PTExams" AS
SELECT PTExamID AS Code, PTExam AS Description, Status, Common
FROM build_file.tbCoPTExam;

CREATE TEMP VIEW "station$CTExams" AS
SELECT CtExamID AS Code, CTExam AS Description, Status, Common
FROM build_file.tbCoCTExam;

CREATE TEMP VIEW "station$RTSExams" AS
SELECT RTSExamID AS Code, RTSExam AS Description, Status, Common
FROM build_file.tbCoRTSExam;

CREATE TEMP VIEW "station$AudioExams" AS
SELECT AudioExamID AS Code, AudioExam AS Description, Status, Common
FROM build_file.tbCoAudioExam;

CREATE TEMP VIEW "station$HSExams" AS
SELECT HSExamID AS Code, HSExam AS Description, Status, Common
FROM build_file.tbCoHSExam;

CREATE TEMP VIEW "station$NuclearExams" AS
SELECT NucExamID AS Code, NuclearExam AS Description, Status, Common
FROM build_file.tbCoNucExam;

CREATE TEMP VIEW "station$NeuroExams" AS
SELECT NeuroExamID AS Code, NeuroExam AS Description, Status, Common
FROM build_file.tbCoNeuroExam;
