#include "controls/ChildWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <utility>

namespace {
ChildWindowHost* g_host = nullptr;
}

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
    if (!frame)
        frame = g_host->showChild(form);
    if (frame) {
        frame->showMaximized();
        if (QMdiArea* area = g_host->childArea())
            area->setActiveSubWindow(frame);
    }
    return frame;
}
