-- @IDNum varchar(15)
-- @StationID varchar(10)
-- @ChargeSlip varchar(20)
-- @Mode varchar(5)
-- The admission's laboratory examinations requested at the station, not
-- revoked, in the order requested. Mode '0': all of them; mode '1': those of
-- one charge slip (or laboratory reference number). The list reads the
-- columns by position: code, description, charge slip, charge date, section,
-- type, specimen, dialysis, transplant, request number, nurse, nurse's code;
-- the staging of one charge slip reads them by name. What the station's line
-- leaves empty is read from the laboratory's request line.
SELECT c.ItemID AS Code,
       IFNULL(c.Description, '') AS Description,
       IFNULL(NULLIF(c.ChargeSlip, ''), IFNULL(c.ReferenceNum, '')) AS "Charge Slip",
       c.RequestDate AS "CHARGE DATE",
       IFNULL(NULLIF(c.SectionID, ''), IFNULL(l.SectionCode, '')) AS Section,
       IFNULL(NULLIF(c.Stat, ''), IFNULL(l.Stat, '')) AS Type,
       IFNULL(NULLIF(c.SpecimenID, ''), IFNULL(l.SpecimenID, '')) AS Specimen,
       IFNULL(c.DialysisID, '0') AS DIALYSIS,
       IFNULL(c.TransplantID, '0') AS TRANSPLANT,
       c.Requestnum AS RequestNum,
       CASE WHEN e.EmployeeID IS NULL THEN IFNULL(NULLIF(c.UserID, ''), IFNULL(l.UserID, ''))
            ELSE TRIM(IFNULL(e.LastName, '')) || ', ' || TRIM(IFNULL(e.FirstName, '')) END AS NURSE,
       IFNULL(NULLIF(c.UserID, ''), IFNULL(l.UserID, '')) AS CNURSE
FROM station.tbNurseCommunicationFile AS c
LEFT JOIN laboratory.tbLabRequest AS l ON l.RequestNum = c.Requestnum AND l.IDNum = c.IDNum
LEFT JOIN station.tbEmployee AS e ON e.EmployeeID = IFNULL(NULLIF(c.UserID, ''), l.UserID)
WHERE c.IDNum = ?1 AND c.StationID = ?2 AND c.RevenueID = 'LB' AND IFNULL(c.RecordStatus, '') <> 'R'
  AND (TRIM(?4) = '0' OR c.ChargeSlip = ?3 OR c.ReferenceNum = ?3)
ORDER BY c.RequestDate, c.Requestnum;
