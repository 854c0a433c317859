-- @IDNum varchar(15)
-- @UserID varchar(10)
-- Charges the admission's open CT requests of the user that carry no charge
-- slip yet; each line gets its request number as slip.
INSERT INTO billing.tbBillDailyBill
    (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID,
     StationID, DoctorCode, DoctorName, PatientType, TransType, DrCr)
SELECT f.IDNum, f.HospNum, f.Requestnum, f.RevenueID, f.ItemID, f.Description, f.Quantity, f.Amount,
       f.RequestDate, f.UserID, f.StationID, f.DoctorCode, f.DoctorName, f.PatientType, 'C', 'D'
FROM station.tbNurseCommunicationFile AS f
WHERE f.IDNum = ?1 AND f.UserID = ?2 AND f.RevenueID = 'CT' AND f.RecordStatus IS NULL AND f.ChargeSlip IS NULL;
UPDATE station.tbNurseCommunicationFile SET ChargeSlip = Requestnum
WHERE IDNum = ?1 AND UserID = ?2 AND RevenueID = 'CT' AND RecordStatus IS NULL AND ChargeSlip IS NULL;
