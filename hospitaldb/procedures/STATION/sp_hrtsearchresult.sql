-- @Code varchar(5)
-- @RequestNum varchar(20)
-- The ECG ("E") or pulmonary-function ("R") result of a heart station request.
SELECT h.rhythm, h.atrial, h.ventric, h.pwave, h.pr_inter, h.qrs, h.st_seg, h.twave, h.qt_inter, h.interpret,
       h.ExamTime, h.ResidentID, h.bp, h.WT, h.TransDate AS Transtime, h.Height, h.result
FROM station.tbNurseHSResult AS h
WHERE h.RequestNum = ?2 AND ((?1 = 'E' AND h.FormType = 'I') OR ?1 = 'R');
