-- @LabExamID varchar(10)
-- The specimens a laboratory exam accepts, one row each.
SELECT s.SpecimenID AS Code, s.Specimen AS Description
FROM build_file.tbCoLabExamSpecimen AS e
JOIN build_file.tbCoLabSpecimen AS s ON s.SpecimenID = e.SpecimenID
WHERE e.LabexamID = ?1
ORDER BY s.Specimen;
