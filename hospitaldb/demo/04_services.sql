-- Demo hospital: dialyzers, operating-room schedule settings and rooms, and the counter of
-- the laboratory charging batches.

INSERT INTO hemodialysis.tbHemoDialyzer (DialyzerID, Description) VALUES
 ('HD01', 'POLYSULFONE LOW FLUX 1.3 SQ M'),
 ('HD02', 'POLYSULFONE LOW FLUX 1.6 SQ M'),
 ('HD03', 'POLYSULFONE HIGH FLUX 1.8 SQ M'),
 ('HD04', 'POLYETHERSULFONE HIGH FLUX 2.1 SQ M'),
 ('HD05', 'CELLULOSE TRIACETATE 1.5 SQ M');

-- The schedule day starts at 7:00 and lasts 12 hours in 30-minute slots.
INSERT INTO schedule.tbORApplication (StartTime, DayLength, ScheduleIncrement) VALUES
 ('1900-01-01 07:00:00.000', 12, 30);

INSERT INTO schedule.tbORRoom (RoomID, RoomName) VALUES
 ('OR1', 'OR 1 - Cardiothoracic'),
 ('OR2', 'OR 2 - General Surgery'),
 ('OR3', 'OR 3 - Orthopedics'),
 ('CATH1', 'Cath Lab 1'),
 ('CATH2', 'Cath Lab 2');

INSERT INTO schedule.tbORCategory (CategoryID, CategoryName) VALUES
 ('ELEC', 'Elective'),
 ('URG', 'Urgent'),
 ('EMER', 'Emergency');

INSERT INTO laboratory.tbLabCounter (LastRefNum) VALUES (250000);
