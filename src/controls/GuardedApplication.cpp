#include "controls/GuardedApplication.h"

#include "controls/ErrorBox.h"
#include "controls/PrintableText.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    keepTypedTextPrintable(*this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    } catch (...) {
        ShowErrorMessage(QStringLiteral("An unexpected error stopped this action."));
    }
    return false;
}
