-- Demo hospital: the medicines of Mr. Dela Cruz's earlier stay, for its
-- clinical summary; one order was never dated.
INSERT INTO station.tbNursePatientMedicines (IDNum, HospNum, DrugID, Description, Dosage, QtyIssued, QtyAdministered, RequestNum, QtyReceived, OrderDate, QtyUnused, SequenceNumber, RefNum) VALUES
 ('2509842', '00087215', 'D0001', 'ASPIRIN 80MG TAB', 'OD', 7, 7, NULL, 7, strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-60 days', '+9 hours'), 0, 1, NULL),
 ('2509842', '00087215', 'D0002', 'CLOPIDOGREL 75MG TAB', 'OD', 7, 7, NULL, 7, strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', 'start of day', '-60 days', '+9 hours', '+5 minutes'), 0, 2, NULL),
 ('2509842', '00087215', 'D0005', 'METOPROLOL 50MG TAB', 'BID', 14, 14, NULL, 14, NULL, 0, 3, NULL);
