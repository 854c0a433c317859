#include "hospitaldb/procedures/ParameterFit.h"
#include "hospitaldb/procedures/Procedures.h"

namespace hospitaldb {

namespace {

// Counted in characters (code points), as varchar(n) and nvarchar(n) count them.
QString cutOrPadded(const QString& text, int length, bool padded)
{
    QList<uint> chars = text.toUcs4();
    if (chars.size() > length)
        chars.resize(length);
    else if (padded)
        chars.resize(length, uint(' '));
    else
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
}

} // namespace

QString dateOnly(const QString& canonical)
{
    return canonical.left(10) + QStringLiteral(" 00:00:00.000");
}

QVariant fittedToParameter(const QVariant& value, const ParamSpec& param)
{
    if (value.isNull() || value.typeId() != QMetaType::QString)
        return value;
    if (param.kind == ParamClass::Text && param.textLength > 0)
        return cutOrPadded(value.toString(), param.textLength, param.padded);
    if (param.kind == ParamClass::DateTime && param.dateOnly)
        return dateOnly(value.toString());
    return value;
}

} // namespace hospitaldb
