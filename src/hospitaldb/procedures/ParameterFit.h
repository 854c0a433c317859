#pragma once
// What a parameter or a variable keeps of a value already converted to its
// type class, as SQL Server keeps it on assignment: a text longer than its
// declared length is cut to it without a word (char and nchar are padded to
// it), and a date keeps no time of day. A column is stricter: a text too long
// for it is refused by its own check.
#include <QString>
#include <QVariant>

namespace hospitaldb {

struct ParamSpec;

// `value`: as convertValue gives it (QString for text and canonical datetime).
QVariant fittedToParameter(const QVariant& value, const ParamSpec& param);

// A canonical "yyyy-mm-dd hh:mm:ss.fff" at midnight of its day.
QString dateOnly(const QString& canonical);

} // namespace hospitaldb
