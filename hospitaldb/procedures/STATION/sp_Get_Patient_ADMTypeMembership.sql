-- @IDNum varchar(15)
-- The insurer membership and the admission type printed on the slips of a
-- stay (an admission, or an out-patient visit numbered with a final B). The
-- membership is '' for a patient who is not a member; no row for an unknown
-- stay.
SELECT CASE trim(IFNULL(m2.Philhealth, '0'))
           WHEN '1' THEN 'MEMBER'
           WHEN '2' THEN 'DEPENDENT'
           WHEN '3' THEN 'PENSIONER/RETIREE'
           WHEN '4' THEN 'PENSIONER/RETIREE-DEPENDENT'
           ELSE '' END AS Membership,
       CASE WHEN s.OutPatient = 1 THEN 'OUT-PATIENT'
            WHEN s.AdmissionTypeID = 9 THEN 'EMPLOYEE'
            WHEN s.AdmissionTypeID = 2 THEN 'SERVICE'
            ELSE 'REGULAR' END AS ADMType
FROM (SELECT p.HospNum, p2.AdmissiontypeID AS AdmissionTypeID, 0 AS OutPatient
      FROM patient_data.tbPatient AS p
      LEFT JOIN patient_data.tbPatient2 AS p2 ON p2.IDNum = p.IDNum
      WHERE p.IDNum = ?1
      UNION ALL
      SELECT o.HospNum, NULL, 1
      FROM patient_data.tbOutPatient AS o
      WHERE o.IDnum = ?1) AS s
LEFT JOIN patient_data.tbMaster2 AS m2 ON m2.Hospnum = s.HospNum
LIMIT 1;
