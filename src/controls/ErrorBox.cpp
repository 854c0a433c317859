#include "controls/ErrorBox.h"

#include "controls/MsgBox.h"
#include "db/Error.h"

void ShowErrorMessage(const QString& description)
{
    MsgBox(description + QStringLiteral("\n\nPlease notify your IT department."), vbInformation,
           QStringLiteral("Notification"));
}

void ShowErrorMessage(const db::Error& error)
{
    ShowErrorMessage(error.message());
}

QString errorText(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::Error*>(&error))
        return dbError->message();
    return QString::fromUtf8(error.what());
}

void ShowErrorMessage(const std::exception& error)
{
    ShowErrorMessage(errorText(error));
}
