-- @IDNum varchar(15)
-- The final diagnoses of an admission in their order: ICD code, RVS code,
-- description, RUV units, case rate, hospital fee, professional fee,
-- operation date. The window puts the saved procedure, texts and fees of each
-- code on its row itself, so only the code, its master text and its case rate
-- come from here.
SELECT d.DIAGNOSISID AS ICD,
       '' AS RVS,
       IFNULL(m.Description, '') AS Description,
       '' AS Units,
       IFNULL(p.Package, '') AS CaseRate,
       '' AS HospitalFee,
       '' AS ProfessionalFee,
       '' AS OperationDate
FROM patient_data.TBPATIENTDIAGNOSIS AS d
LEFT JOIN build_file.tbicddiagmain AS m ON m.code = d.DIAGNOSISID
LEFT JOIN medicare.tbMed_MedicalCaseRates AS c ON c.ICDCode = d.DIAGNOSISID
LEFT JOIN medicare.tbMedPackage AS p ON p.PACKAGEID = c.PackageId
WHERE d.IDNUM = trim(?1)
ORDER BY d.ORDERNUMBER;
