-- @DoctorID varchar(10)
-- RETURNS varchar(200)
IFNULL((SELECT rtrim(IFNULL(rtrim(fn_doc.Lastname), '') || ', ' || IFNULL(rtrim(fn_doc.Firstname), '') || ' ' || IFNULL(rtrim(fn_doc.Middlename), '')) FROM build_file.tbCoDoctor AS fn_doc WHERE fn_doc.DoctorID = ?1), '')
