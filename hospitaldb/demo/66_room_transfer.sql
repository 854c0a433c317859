-- Demo hospital: a patient of the fourth floor to come up to the unit, waiting for the
-- unit to confirm (the request the other way, from the unit to the ward, is with the
-- patients).
INSERT INTO patient_data.tbRoom_Transfer_Communication (IDNum, HospNum, RecordStatus, OriginalRoomID, DestinationRoomID, RoomRate, FromStation, ToStation, RequestDate, RequestedBy, TransferType) VALUES
 ('2510239', '00113876', NULL, '4S-410', 'CCU-19', 5200, '4S', 'CCU', strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-50 minutes'), 'NURSE4S', 'T');
