#include "components/ComponentConnection.h"
#include "components/clsCurrentuser.h"
#include "components/Components.h"
#include "db/Field.h"

namespace {
ComponentConnectionResolver& resolverHook()
{
    static ComponentConnectionResolver hook;
    return hook;
}
} // namespace

bool resolveComponentConnection(const QString& connectionString, db::Connection& out)
{
    if (const auto& hook = resolverHook())
        return hook(connectionString, out);
    const QString wanted = connectionString.trimmed();
    if (wanted.isEmpty() || !Components.CurrentUser)
        return false;
    db::Connection& shared = Components.CurrentUser->sqlconnection();
    if (!shared.isOpen() || shared.connectionString().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
        return false;
    out = shared;
    return true;
}

ComponentConnectionResolver setComponentConnectionResolver(ComponentConnectionResolver resolver)
{
    return std::exchange(resolverHook(), std::move(resolver));
}

bool ConnectedComponent::connectTo(const QString& connectionString)
{
    db::Connection c;
    connected_ = resolveComponentConnection(connectionString, c);
    connection_ = connected_ ? c : db::Connection();
    return connected_;
}

QString listDateTime(const db::Field& field)
{
    return field.isNull() ? QString() : field.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}
