#pragma once
#include <QString>
#include <stdexcept>
#include <vector>

namespace db {

// One diagnostic record of a failure: its five-character SQLSTATE (class
// "01" a warning or a server's informational message, such as SQL Server's
// "The statement has been terminated."; any other class an error; empty
// where the source names none), the server's own error number, and its text.
struct Diagnostic {
    QString state;
    int nativeCode = 0;
    QString message;

    bool isWarning() const { return state.startsWith(QLatin1String("01")); }
};

// A failure reported by the database server or the client layer. The text is
// the server's own message, shown to the user as it stands. The records are
// every one the failure came with, in the order the driver gave them: SQL
// Server may follow the statement's own error with others (an error a
// trigger raised, the message that it rolled the transaction back).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int nativeCode = 0)
        : Error(message, std::vector<Diagnostic>{Diagnostic{QString(), nativeCode, message}})
    {
    }
    Error(const QString& message, std::vector<Diagnostic> diagnostics)
        : std::runtime_error(message.toStdString()), message_(message), diagnostics_(std::move(diagnostics))
    {
    }
    const QString& message() const { return message_; }
    // The number of the first record that is an error: the statement's own.
    int nativeCode() const
    {
        for (const Diagnostic& d : diagnostics_)
            if (!d.isWarning())
                return d.nativeCode;
        return 0;
    }
    const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

private:
    QString message_;
    std::vector<Diagnostic> diagnostics_;
};

} // namespace db
