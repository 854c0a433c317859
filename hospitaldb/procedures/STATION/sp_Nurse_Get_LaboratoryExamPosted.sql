-- @IDNum varchar(15)
-- @StationID varchar(10)
-- @ReferenceNum varchar(20)
-- @Mode varchar(1)
-- The laboratory examinations charged for the admission at the station, in
-- the order they were requested: those of one batch (its reference number)
-- when one is given, every one otherwise. The transplant and dialysis marks
-- are those of the request line.
SELECT r.LabexamID AS Code, r.SpecimenID AS Specimen, r.SectionCode AS Section, r.Stat AS Type,
       IFNULL(f.TransplantID, '0') AS TRANSPLANT, IFNULL(f.DialysisID, '0') AS DIALYSIS,
       r.RequestDate AS "CHARGE DATE", r.UserID AS NURSE, r.RequestNum AS RequestNum
FROM laboratory.tbLabRequest AS r
LEFT JOIN station.tbNurseCommunicationFile AS f ON f.Requestnum = r.RequestNum
WHERE r.IDNum = trim(?1) AND r.StationID = trim(?2)
  AND (trim(IFNULL(?3, '')) = '' OR r.RefNum = trim(?3))
ORDER BY r.LineID;
