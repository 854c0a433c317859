#pragma once
// User rights: numbered rights ("1" to "29") held per employee in
// STATION..tbNurseUserRights as a "|"-joined list with a leading "|"
// (|1|3|16). Read afresh at every test; nothing is cached.
#include <QString>

// True when `employee` holds `right`. A blank employee means the signed-on
// user. Both sides are compared trimmed, as text ("01" is not "1"). The part
// of the list before its first "|" is never a right. Raises db::Error when
// the rights cannot be read: the calling action reports it.
bool HasUserRight(const QString& right, const QString& employee = QString());
