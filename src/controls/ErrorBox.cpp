#include "controls/ErrorBox.h"

#include "controls/MsgBox.h"
#include "db/Error.h"

namespace {
// A refusal the user mends herself by typing the text again: a pasted hidden
// character, which the server refuses to save whichever window sends it.
bool isUsersToMend(const QString& description)
{
    return description.contains(QLatin1String("The text contains a hidden character (a null character"));
}
} // namespace

bool ShowIfUsersToMend(const std::exception& error)
{
    const QString text = errorText(error);
    if (!isUsersToMend(text))
        return false;
    MsgBox(text, vbInformation, QStringLiteral("Notification"));
    return true;
}

void ShowErrorMessage(const QString& description)
{
    if (isUsersToMend(description)) {
        MsgBox(description, vbInformation, QStringLiteral("Notification"));
        return;
    }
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
