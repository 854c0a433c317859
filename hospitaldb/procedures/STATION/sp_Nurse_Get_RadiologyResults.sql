-- @RequestNum varchar(20)
-- @Kind int
-- The result row of one radiology request for its print: kind 1 X-ray, 2 CT,
-- 3 ultrasound. No row when the department has not read the request.
SELECT r.Requestnum AS Requestnum, r.XrayNum AS XrayNum, r.Interpretation AS Interpretation,
       r.TelNum AS TelNum, r.ControlNum AS ControlNum, r.Radiologist AS Radiologist,
       r.Radiologist2 AS Radiologist2, r.Remarks AS Remarks, r.RadCode AS RadCode,
       r.Radiologist3 AS Radiologist3, r.Radiologist4 AS Radiologist4
FROM radiology.tbXRResult AS r WHERE ?2 = 1 AND r.Requestnum = ?1
UNION ALL
SELECT r.Requestnum, r.XrayNum, r.Interpretation, r.TelNum, r.ControlNum, r.Radiologist, r.Radiologist2,
       r.Remarks, r.RadCode, r.Radiologist3, r.Radiologist4
FROM radiology.tbCTResult AS r WHERE ?2 = 2 AND r.Requestnum = ?1
UNION ALL
SELECT r.Requestnum, r.XrayNum, r.Interpretation, r.TelNum, r.ControlNum, r.Radiologist, r.Radiologist2,
       r.Remarks, r.RadCode, r.Radiologist3, r.Radiologist4
FROM radiology.tbUlResult AS r WHERE ?2 = 3 AND r.Requestnum = ?1;
