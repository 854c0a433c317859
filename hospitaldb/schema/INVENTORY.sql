-- INVENTORY: items, stock on hand, the stock card, packages, oxygen readings, return requests
-- to the pharmacy and credit memos.

-- Stock movements: issues to a patient, cancellations (D), returns (C).
CREATE TABLE inventory.tbInvStockCard (
    SequenceNumber INTEGER PRIMARY KEY,
    HospNum       varchar(15)  COLLATE TSQL,
    IdNum         varchar(15)  COLLATE TSQL,
    ItemId        varchar(20)  COLLATE TSQL,
    TransDate     datetime,
    RefNum        varchar(20)  COLLATE TSQL,
    Quantity      decimal(18,4),
    QuantityIssued decimal(18,4),
    Amount        money,
    UserID        varchar(10)  COLLATE TSQL,
    DoctorCode    varchar(10)  COLLATE TSQL,
    LocationID    varchar(10)  COLLATE TSQL,
    RoomID        varchar(10)  COLLATE TSQL,
    RevenueID     varchar(10)  COLLATE TSQL,
    TransType     char(1)      COLLATE TSQL,
    PatientType   char(1)      COLLATE TSQL,
    TransKind     int,
    PackageID     varchar(10)  COLLATE TSQL,
    CreditMemoNum varchar(20)  COLLATE TSQL,
    QuantityRec   decimal(18,4),
    HomeMeds      bit,
    Remarks       varchar(255) COLLATE TSQL,
    RequestNum    varchar(20)  COLLATE TSQL,
    ReturnedBy    varchar(10)  COLLATE TSQL
);
CREATE INDEX inventory.ix_tbInvStockCard_IdNum ON tbInvStockCard (IdNum, ItemId);
CREATE INDEX inventory.ix_tbInvStockCard_RefNum ON tbInvStockCard (RefNum);
CREATE INDEX inventory.ix_tbInvStockCard_CreditMemoNum ON tbInvStockCard (CreditMemoNum);

-- InventoryType C = central supply, anything else pharmacy.
CREATE TABLE inventory.tbInvLocation (
    LocationID    varchar(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Location      varchar(100) COLLATE TSQL,
    InventoryType char(1)      COLLATE TSQL,
    RevenueID     varchar(10)  COLLATE TSQL
);

-- Package prices by rate class (A to E only).
CREATE TABLE inventory.tbInvPackage (
    packageid     varchar(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Package       varchar(100) COLLATE TSQL,
    RateA money, RateB money, RateC money, RateD money, RateE money
);

CREATE TABLE inventory.tbCSROxygen (
    OxygenID      INTEGER PRIMARY KEY,
    ItemID        varchar(20)  COLLATE TSQL NOT NULL,
    TankNum       varchar(20)  COLLATE TSQL NOT NULL,
    TransDate     datetime     NOT NULL,
    InitialR      decimal(18,2),
    LastR         decimal(18,2),
    IDNum         varchar(15)  COLLATE TSQL,
    RefNum        varchar(20)  COLLATE TSQL,
    UserID        varchar(10)  COLLATE TSQL
);
CREATE INDEX inventory.ix_tbCSROxygen_Tank ON tbCSROxygen (TankNum, TransDate);
CREATE INDEX inventory.ix_tbCSROxygen_Item ON tbCSROxygen (ItemID, TankNum, TransDate);

-- Return requests sent to the pharmacy, RecordStatus blank = pending, R = revoked.
CREATE TABLE inventory.TBPHARMACOMMUNICATION (
    TransNum      INTEGER PRIMARY KEY,
    HospNum       varchar(15)  COLLATE TSQL,
    IDNum         varchar(15)  COLLATE TSQL NOT NULL,
    RevenueID     varchar(10)  COLLATE TSQL,
    ItemID        varchar(20)  COLLATE TSQL NOT NULL,
    Description   varchar(255) COLLATE TSQL,
    QuantityIssued decimal(18,4),
    QuantityReturned decimal(18,4),
    Amount        money,
    ChargeSlip    varchar(20)  COLLATE TSQL NOT NULL,
    CreditMemo    varchar(20)  COLLATE TSQL,
    Remarks       varchar(255) COLLATE TSQL,
    UserID        varchar(10)  COLLATE TSQL,
    StationID     varchar(10)  COLLATE TSQL,
    Reason        "varchar(max)" COLLATE TSQL,
    RequestDate   datetime,
    RecordStatus  char(1)      COLLATE TSQL
);
CREATE INDEX inventory.ix_TBPHARMACOMMUNICATION_IDNum ON TBPHARMACOMMUNICATION (IDNum, ChargeSlip, ItemID);

CREATE TABLE inventory.tbInvGeneric (
    GenericID     varchar(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    GenericName   varchar(200) COLLATE TSQL NOT NULL,
    Classification varchar(100) COLLATE TSQL
);

-- Items: drugs (pharmacy, location 20) and supplies (central supply, location 21).
CREATE TABLE inventory.tbInvItem (
    ItemID        varchar(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    ItemName      varchar(200) COLLATE TSQL NOT NULL,
    Description   varchar(255) COLLATE TSQL,
    GenericID     varchar(20)  COLLATE TSQL,
    Classification varchar(100) COLLATE TSQL,
    ClassificationCode char(1) COLLATE TSQL, -- 'I' intravenous: its class goes on the credit memo
    Unit          varchar(20)  COLLATE TSQL,
    IsDrug        bit NOT NULL DEFAULT 1,
    Inactive      bit NOT NULL DEFAULT 0,
    SellingPriceIn  money,
    SellingPriceOut money,
    AverageCost   money,
    HighAlert     bit NOT NULL DEFAULT 0,
    Refrigerated  bit NOT NULL DEFAULT 0
);
CREATE INDEX inventory.ix_tbInvItem_Name ON tbInvItem (ItemName);
CREATE INDEX inventory.ix_tbInvItem_Generic ON tbInvItem (GenericID);

CREATE TABLE inventory.tbInvOnHand (
    LocationID    varchar(10)  COLLATE TSQL NOT NULL,
    ItemID        varchar(20)  COLLATE TSQL NOT NULL,
    OnHand        decimal(18,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (LocationID, ItemID)
);

CREATE TABLE inventory.tbInvCompanyPrice (
    ItemID        varchar(20)  COLLATE TSQL NOT NULL,
    LocationID    varchar(10)  COLLATE TSQL NOT NULL,
    CompanyPrice  float,
    PRIMARY KEY (ItemID, LocationID)
);

-- Print lines of a credit memo (the credit-memo slip).
CREATE TABLE inventory.tbInvCMPrint (
    LineID        INTEGER PRIMARY KEY,
    UserID        varchar(10)  COLLATE TSQL,
    IdNum         varchar(15)  COLLATE TSQL,
    RefNum        varchar(20)  COLLATE TSQL,
    Description   varchar(90)  COLLATE TSQL,
    Quantity      float,
    Amount        money,
    ChargeSlip    varchar(20)  COLLATE TSQL,
    QuantityIssued int,
    TransDate     datetime
);
CREATE INDEX inventory.ix_tbInvCMPrint_RefNum ON tbInvCMPrint (RefNum);

-- One row: the current credit-memo and adjustment-slip numbers of the drug component.
CREATE TABLE inventory.tbInvCounters (
    CreditMemo    int NOT NULL DEFAULT 0,
    AdjustmentSlip int NOT NULL DEFAULT 0
);
