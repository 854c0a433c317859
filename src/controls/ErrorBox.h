#pragma once
// The standard error box of every window, and the one trap that ends a
// handler in it: the error's text, a blank line and "Please notify your IT
// department.", information icon, title "Notification". A refusal that is the
// user's to mend (a pasted hidden character) is shown without the last line.
#include <QString>
#include <exception>
#include <utility>

namespace db { class Error; }

void ShowErrorMessage(const db::Error& error);
void ShowErrorMessage(const std::exception& error);
void ShowErrorMessage(const QString& description);

// Shows an error that is the user's to mend as the standard box does (for the
// windows that word their other errors otherwise): true when it was one.
bool ShowIfUsersToMend(const std::exception& error);

// The text an error shows the user: the server's message for db::Error, the
// exception's own text otherwise.
QString errorText(const std::exception& error);

// Runs a handler's work; an error ends it in the standard box. True when it
// ran through.
template <class Work> bool reportErrors(Work&& work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return false;
    }
}
