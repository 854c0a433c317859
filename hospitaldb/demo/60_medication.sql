-- Demo hospital: the administered medicines of the unit. Each line of the medicine
-- list is keyed by its issue (the stock-card line, as the list's refresh keys new
-- issues), and every administration counts on its line: on admission 2510231 the
-- enoxaparin issue is used up, three others are partly given and one not yet.
UPDATE station.tbNursePatientMedicines SET RequestNum = CAST(SequenceNumber AS TEXT) WHERE RequestNum IS NULL;
UPDATE station.tbNurse_AdministeredMedicines
SET RequestNum = (SELECT m.RequestNum FROM station.tbNursePatientMedicines AS m
                  WHERE m.IDNum = station.tbNurse_AdministeredMedicines.IDNum AND m.DrugID = station.tbNurse_AdministeredMedicines.DrugID
                  ORDER BY m.SequenceNumber LIMIT 1)
WHERE RequestNum IS NULL;
UPDATE station.tbNurse_AdministeredMedicines SET TransRequestNum = RequestNum WHERE TransRequestNum IS NULL;
UPDATE station.tbNursePatientMedicines
SET QtyAdministered = IFNULL((SELECT SUM(a.Quantity) FROM station.tbNurse_AdministeredMedicines AS a
                              WHERE a.IDNum = station.tbNursePatientMedicines.IDNum
                                AND a.RequestNum = station.tbNursePatientMedicines.RequestNum), 0);
-- The station enters advance quantities of medicines measured in units of their own.
UPDATE station.tbNursing_Settings SET AdmMedsAdvQty = 1;
