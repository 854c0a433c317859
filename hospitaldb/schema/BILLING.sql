-- BILLING: bill lines, counters, claim slips, patient fund. Declared types are
-- SQL Server type names; every text column uses the TSQL collation.

-- Transcription-number counter: exactly one row, no key.
CREATE TABLE billing.tbAssessmentNum (
    AssessmentNum int NOT NULL
);

-- Bill adjustments (STAT by-pass records, stock-line revocations, returns).
CREATE TABLE billing.tbBillAdjustInfo (
    AdjustID INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL,
    RevenueID varchar(10) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    Amount money,
    SupervisorID varchar(10) COLLATE TSQL,
    Quantity decimal(18,4),
    Refnum varchar(20) COLLATE TSQL,
    Remarks varchar(500) COLLATE TSQL,
    TransDate datetime
);
CREATE INDEX billing.ix_tbBillAdjustInfo_Refnum ON tbBillAdjustInfo (Refnum);
CREATE INDEX billing.ix_tbBillAdjustInfo_IDNum ON tbBillAdjustInfo (IDNum);

-- Claim slips prepared by billing, printed by the station (status P).
CREATE TABLE billing.tbBillClaimSlip (
    IDNum varchar(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    HospNum varchar(15) COLLATE TSQL,
    PatientName varchar(100) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    ClaimDate datetime,
    Amount money,
    NurseID varchar(10) COLLATE TSQL,
    status char(1) COLLATE TSQL
);
CREATE INDEX billing.ix_tbBillClaimSlip_Station ON tbBillClaimSlip (StationID, status);

-- In-patient bill lines. Refnum: the charge slip. DrCr: D charge, C credit
-- (revocation), P payment; LGRP D: a deduction. EntryType AUTO: an automatic
-- line (room, oxygen hours) that the station may not revoke.
CREATE TABLE billing.tbBillDailyBill (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    Refnum varchar(20) COLLATE TSQL,
    RevenueID varchar(10) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    Quantity decimal(18,4),
    Amount money,
    TransDate datetime,
    UserID varchar(10) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    RoomID varchar(10) COLLATE TSQL,
    ARCode varchar(20) COLLATE TSQL,
    DoctorCode varchar(10) COLLATE TSQL,
    DoctorName varchar(100) COLLATE TSQL,
    PackageID varchar(20) COLLATE TSQL,
    PatientType char(1) COLLATE TSQL,
    TransType char(1) COLLATE TSQL,
    DrCr char(1) COLLATE TSQL,
    LGRP char(1) COLLATE TSQL,
    EntryType varchar(10) COLLATE TSQL,
    SupervisorID varchar(10) COLLATE TSQL,
    Remarks varchar(500) COLLATE TSQL
);
CREATE INDEX billing.ix_tbBillDailyBill_Refnum ON tbBillDailyBill (Refnum);
CREATE INDEX billing.ix_tbBillDailyBill_IDNum ON tbBillDailyBill (IDNum, ItemID);
CREATE INDEX billing.ix_tbBillDailyBill_HospNum ON tbBillDailyBill (HospNum);
CREATE INDEX billing.ix_tbBillDailyBill_Station ON tbBillDailyBill (StationID, TransDate);
CREATE INDEX billing.ix_tbBillDailyBill_TransDate ON tbBillDailyBill (TransDate);

-- Out-patient bill lines: as tbBillDailyBill, with the charge slip of its own.
CREATE TABLE billing.tbBillOPDailyOut (
    TransNum INTEGER PRIMARY KEY,
    IDNum varchar(15) COLLATE TSQL,
    HospNum varchar(15) COLLATE TSQL,
    Refnum varchar(20) COLLATE TSQL,
    ChargeSlip varchar(20) COLLATE TSQL,
    RevenueID varchar(10) COLLATE TSQL,
    ItemID varchar(20) COLLATE TSQL,
    Description varchar(255) COLLATE TSQL,
    Quantity decimal(18,4),
    Amount money,
    TransDate datetime,
    UserID varchar(10) COLLATE TSQL,
    StationID varchar(10) COLLATE TSQL,
    RoomID varchar(10) COLLATE TSQL,
    ARCode varchar(20) COLLATE TSQL,
    DoctorCode varchar(10) COLLATE TSQL,
    DoctorName varchar(100) COLLATE TSQL,
    PackageID varchar(20) COLLATE TSQL,
    PatientType char(1) COLLATE TSQL,
    TransType char(1) COLLATE TSQL,
    DrCr char(1) COLLATE TSQL,
    LGRP char(1) COLLATE TSQL,
    EntryType varchar(10) COLLATE TSQL,
    SupervisorID varchar(10) COLLATE TSQL,
    Remarks varchar(500) COLLATE TSQL
);
CREATE INDEX billing.ix_tbBillOPDailyOut_Refnum ON tbBillOPDailyOut (Refnum);
CREATE INDEX billing.ix_tbBillOPDailyOut_ChargeSlip ON tbBillOPDailyOut (ChargeSlip);
-- A line without a slip of its own counts under its reference: a look-up by
-- slip (a reprint, a verify) reads the bill lines' slip as this expression,
-- and without an index on it reads every out-patient line.
CREATE INDEX billing.ix_tbBillOPDailyOut_SlipOrRefnum ON tbBillOPDailyOut (ifnull(ChargeSlip, Refnum) COLLATE TSQL);
CREATE INDEX billing.ix_tbBillOPDailyOut_IDNum ON tbBillOPDailyOut (IDNum, ItemID);
CREATE INDEX billing.ix_tbBillOPDailyOut_HospNum ON tbBillOPDailyOut (HospNum);
CREATE INDEX billing.ix_tbBillOPDailyOut_Station ON tbBillOPDailyOut (StationID, TransDate);
CREATE INDEX billing.ix_tbBillOPDailyOut_TransDate ON tbBillOPDailyOut (TransDate);

-- Patient fund transactions.
CREATE TABLE billing.tbParsCDFTransaction (
    TransNum INTEGER PRIMARY KEY,
    hospnum varchar(15) COLLATE TSQL NOT NULL,
    IDNum varchar(15) COLLATE TSQL,
    TransDate datetime,
    Amount money,
    Remarks varchar(255) COLLATE TSQL
);
CREATE INDEX billing.ix_tbParsCDFTransaction_hospnum ON tbParsCDFTransaction (hospnum);
