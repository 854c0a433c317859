-- @Hospnum varchar(15)
-- @AllergyID1 varchar(5)
-- @AllergyID2 varchar(5)
-- @AllergyID3 varchar(5)
-- @AllergyID4 varchar(5)
-- @AllergyID5 varchar(5)
-- @Others varchar(255)
-- The allergies of a patient (one row per patient, kept across admissions):
-- the saved codes and text replace the old ones.
INSERT INTO patient_data.tbMasterAllergies (Hospnum, AllergyID1, AllergyID2, AllergyID3, AllergyID4, AllergyID5, Others)
VALUES (trim(?1), ?2, ?3, ?4, ?5, ?6, ?7)
ON CONFLICT (Hospnum) DO UPDATE SET AllergyID1 = excluded.AllergyID1, AllergyID2 = excluded.AllergyID2,
                                    AllergyID3 = excluded.AllergyID3, AllergyID4 = excluded.AllergyID4,
                                    AllergyID5 = excluded.AllergyID5, Others = excluded.Others;
