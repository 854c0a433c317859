-- MEDICARE: the national insurer case rates, read by the discharge windows.

-- Description may hold several wordings separated by semicolons.
CREATE TABLE medicare.tbMed_MedicalCaseRates (
    ICDCode       varchar(20)  COLLATE TSQL NOT NULL,
    PackageId     varchar(20)  COLLATE TSQL NOT NULL,
    Description   varchar(500) COLLATE TSQL,
    PRIMARY KEY (ICDCode, PackageId)
);

CREATE TABLE medicare.tbMed_Procedures (
    rvscode       varchar(20)  COLLATE TSQL NOT NULL,
    PackageID     varchar(20)  COLLATE TSQL NOT NULL,
    Description   varchar(500) COLLATE TSQL,
    PRIMARY KEY (rvscode, PackageID)
);

-- Percentages: Null reads as 100.
CREATE TABLE medicare.tbMedPackage (
    PACKAGEID     varchar(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Package       varchar(200) COLLATE TSQL,
    Amount        money,
    PF            money,
    HCIPercentage decimal(18,4),
    PFPercentage  decimal(18,4),
    caseratepercentage decimal(18,4),
    isAllowSecondCR bit
);

-- Relative-value units by RVS code.
CREATE TABLE medicare.tbmedrvs (
    node_key      varchar(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description   varchar(500) COLLATE TSQL,
    Unit          decimal(18,4)
);

-- Admissions whose insurer benefits billing has computed.
CREATE TABLE medicare.TBMEDACTUAL (
    IDNUM         varchar(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    ComputedDate  datetime,
    HCIAmount     money,
    PFAmount      money
);
