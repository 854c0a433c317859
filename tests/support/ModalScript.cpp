#include "ModalScript.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

ModalScript::ModalScript()
{
    previous_ = setModalHook([this](QDialog& d) { return run(d); });
}

ModalScript::~ModalScript()
{
    setModalHook(std::move(previous_));
}

ModalScript& ModalScript::on(const QString& window, Handler handler)
{
    standing_[window] = std::move(handler);
    return *this;
}

ModalScript& ModalScript::once(const QString& window, Handler handler)
{
    once_[window].push_back(std::move(handler));
    return *this;
}

void ModalScript::expectAllUsed()
{
    for (const auto& [window, handlers] : once_)
        if (!handlers.empty())
            ADD_FAILURE() << handlers.size() << " scripted showing(s) of " << window.toStdString()
                          << " never happened; dialogs shown: "
                          << shown_.join(QLatin1String(", ")).toStdString();
    once_.clear();
}

void ModalScript::clear()
{
    once_.clear();
    standing_.clear();
    shown_.clear();
}

int ModalScript::run(QDialog& dialog)
{
    const QString cls = QString::fromLatin1(dialog.metaObject()->className());
    const QString name = dialog.objectName();
    shown_ << cls;

    Handler handler;
    for (const QString& key : {cls, name}) {
        if (key.isEmpty())
            continue;
        auto it = once_.find(key);
        if (it != once_.end() && !it->second.empty()) {
            handler = std::move(it->second.front());
            it->second.pop_front();
            break;
        }
    }
    if (!handler) {
        for (const QString& key : {cls, name}) {
            auto it = standing_.find(key);
            if (!key.isEmpty() && it != standing_.end()) {
                handler = it->second;
                break;
            }
        }
    }
    if (!handler) {
        ADD_FAILURE() << "Unscripted modal dialog " << cls.toStdString()
                      << (name.isEmpty() ? std::string() : " (" + name.toStdString() + ")");
        return QDialog::Rejected;
    }

    dialog.setResult(QDialog::Rejected);
    if (dialog.windowModality() == Qt::NonModal)
        dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QCoreApplication::sendPostedEvents(); // what the dialog queued for after it appears
    handler(dialog);
    QCoreApplication::sendPostedEvents();
    if (dialog.isVisible()) {
        ADD_FAILURE() << cls.toStdString() << " was still open after its script";
        dialog.reject();
    }
    return dialog.result();
}

void installUnscriptedModalGuard()
{
    setModalHook([](QDialog& dialog) {
        ADD_FAILURE() << "Modal dialog shown without a ModalScript: " << dialog.metaObject()->className();
        return int(QDialog::Rejected);
    });
}
