#include "controls/ChildWindows.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace {
ChildWindowHost* g_host = nullptr;
int g_closingWithoutQuestions = 0;

// A child window that closes itself (a report viewer with nothing to show)
// takes its frame with it, so that the focus goes back to the window before.
class ClosesItsFrame : public QObject {
public:
    ClosesItsFrame(QMdiSubWindow& frame, QWidget& form) : QObject(&frame), frame_(&frame), form_(&form)
    {
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form_ && event->type() == QEvent::Close)
            QTimer::singleShot(0, this, [this] {
                if (frame_ && (!form_ || form_->isHidden()) && frame_->isVisible() && !frame_->isMinimized())
                    frame_->close();
            });
        return false;
    }

private:
    QPointer<QMdiSubWindow> frame_;
    QPointer<QWidget> form_;
};
} // namespace

ChildWindowHost* childWindowHost()
{
    return g_host;
}

ChildWindowHost* setChildWindowHost(ChildWindowHost* host)
{
    return std::exchange(g_host, host);
}

QWidget* hostWindow()
{
    return g_host ? g_host->hostWindow() : nullptr;
}

QMdiSubWindow* showChildMaximized(QWidget* form)
{
    if (!g_host) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->showMaximized();
        return nullptr;
    }
    QMdiSubWindow* frame = nullptr;
    if (QMdiArea* area = g_host->childArea())
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget() == form)
                frame = s;
    if (!frame) {
        frame = g_host->showChild(form);
        if (frame)
            new ClosesItsFrame(*frame, *form);
    }
    if (frame) {
        frame->showMaximized();
        if (QMdiArea* area = g_host->childArea())
            area->setActiveSubWindow(frame);
    }
    return frame;
}

bool closeWindow(QWidget& form)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form.parentWidget())) {
        QPointer<QMdiSubWindow> guard = frame;
        frame->close();
        return !guard || guard->isHidden();
    }
    QPointer<QWidget> guard = &form;
    return form.close() || !guard;
}

bool ExitQuestion::ask()
{
    agreed_ = ask_();
    return agreed_;
}

bool ExitQuestion::mayClose()
{
    if (std::exchange(agreed_, false) || closingWithoutQuestions())
        return true;
    return ask_();
}

ClosingWithoutQuestions::ClosingWithoutQuestions()
{
    ++g_closingWithoutQuestions;
}

ClosingWithoutQuestions::~ClosingWithoutQuestions()
{
    --g_closingWithoutQuestions;
}

bool closingWithoutQuestions()
{
    return g_closingWithoutQuestions > 0;
}
