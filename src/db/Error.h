#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database server or the client layer. The text is
// the server's own message, shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int nativeCode = 0)
        : std::runtime_error(message.toStdString()), message_(message), nativeCode_(nativeCode) {}
    const QString& message() const { return message_; }
    int nativeCode() const { return nativeCode_; }

private:
    QString message_;
    int nativeCode_;
};

} // namespace db
