#pragma once
// The patient header the charging windows share (Post Charges, the
// assessments, the receivable update): four rows of four locked boxes with
// their labels, in the group box "frame3" at the window's top.
#include <array>

class QGroupBox;
class QLineEdit;
class QWidget;

// The window's sixteen box members, row by row: patient, admission, hospital
// number, room; admitting doctor, admission date, discharge date, birthdate;
// attending doctor, age, sex, blood type; attending doctor, status, diet,
// diagnosis. Each gets its box, named as the member is.
using ChargeHeaderMembers = std::array<QLineEdit**, 16>;

QGroupBox* buildChargeHeader(QWidget& window, const ChargeHeaderMembers& members);
