#pragma once
// A person's name as every page and label prints it: "Last, First Middle",
// each piece trimmed, with a separator only between pieces that are there
// ("DELA CRUZ", "ROBERTO MANALO", "DELA CRUZ, MANALO"), never a stray comma.
#include <QString>

QString personName(const QString& last, const QString& first, const QString& middle = QString());
