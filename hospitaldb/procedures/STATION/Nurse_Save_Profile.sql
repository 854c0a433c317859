-- @Hospnum varchar(15)
-- @IDNum varchar(15)
-- @BriefHistory varchar(max)
-- @PEskin varchar(max)
-- @PEheadneck varchar(max)
-- @PEthorax varchar(max)
-- @PEabdomen varchar(max)
-- @PEextremeties varchar(max)
-- @PElympnodes varchar(max)
-- @PEgenitalia varchar(max)
-- @PErectal varchar(max)
-- @PEneurological varchar(max)
-- @PH1 varchar(5)
-- @PH2 varchar(5)
-- @PH3 varchar(5)
-- @PH4 varchar(5)
-- @PSH1 varchar(5)
-- @PSH2 varchar(5)
-- @PSH3 varchar(5)
-- @FH1 varchar(5)
-- @FH2 varchar(5)
-- @FH3 varchar(5)
-- @FH4 varchar(5)
-- @SaveDate datetime
-- @UserID varchar(10)
-- @Others varchar(max)
-- @PEOthers varchar(max)
-- The station's nursing profile of one admission: the saved values replace
-- the old ones, with who saved them and when.
INSERT INTO station.tbNurseProfile (Hospnum, IDNum, BriefHistory, PEskin, PEheadneck, PEthorax, PEabdomen,
                                    PEextremeties, PElympnodes, PEgenitalia, PErectal, PEneurological,
                                    PH1, PH2, PH3, PH4, PSH1, PSH2, PSH3, FH1, FH2, FH3, FH4,
                                    SaveDate, UserID, Others, PEOthers)
VALUES (trim(?1), trim(?2), ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12,
        ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, trim(?25), ?26, ?27)
ON CONFLICT (Hospnum, IDNum) DO UPDATE SET
    BriefHistory = excluded.BriefHistory, PEskin = excluded.PEskin, PEheadneck = excluded.PEheadneck,
    PEthorax = excluded.PEthorax, PEabdomen = excluded.PEabdomen, PEextremeties = excluded.PEextremeties,
    PElympnodes = excluded.PElympnodes, PEgenitalia = excluded.PEgenitalia, PErectal = excluded.PErectal,
    PEneurological = excluded.PEneurological, PH1 = excluded.PH1, PH2 = excluded.PH2, PH3 = excluded.PH3,
    PH4 = excluded.PH4, PSH1 = excluded.PSH1, PSH2 = excluded.PSH2, PSH3 = excluded.PSH3, FH1 = excluded.FH1,
    FH2 = excluded.FH2, FH3 = excluded.FH3, FH4 = excluded.FH4, SaveDate = excluded.SaveDate,
    UserID = excluded.UserID, Others = excluded.Others, PEOthers = excluded.PEOthers;
