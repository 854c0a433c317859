#include "controls/TitleRoom.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>

#include <algorithm>

namespace {

// The window icon, three buttons (window managers draw them whatever the
// window asks for) and the margins.
constexpr int TitleBarFurniture = 24 + 3 * 28 + 16;

class TitleWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow() && dialog->isVisible())
                giveTitleRoom(*dialog);
        return false;
    }
};

} // namespace

int titleBarWidth(const QWidget& window)
{
    if (window.windowTitle().isEmpty())
        return 0;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + TitleBarFurniture;
}

void giveTitleRoom(QWidget& window)
{
    const int need = titleBarWidth(window);
    // The message box takes its own size as it shows (after the watch has
    // seen it show) and on each layout request, from what its layout needs:
    // the room is asked of its row of buttons, which spans the box.
    if (auto* box = qobject_cast<QMessageBox*>(&window); box && box->layout())
        if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
            const QMargins margins = box->layout()->contentsMargins();
            buttons->setMinimumWidth(std::max(0, need - margins.left() - margins.right()));
        }
    const int grow = need - window.width();
    if (grow <= 0)
        return;
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(need);
    else
        window.resize(need, window.height());
    // Controls placed by hand move with the middle; a layout places its own.
    if (!window.layout())
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow())
                child->move(child->x() + grow / 2, child->y());
    // Widening keeps the middle where it was; it is no placing of the
    // window's own, so the placement rules still centre a dialog the program
    // did not place.
    const bool placed = window.testAttribute(Qt::WA_Moved);
    window.move(window.x() - grow / 2, window.y());
    window.setAttribute(Qt::WA_Moved, placed);
}

void giveTitlesRoom()
{
    static TitleWatch* watch = nullptr;
    if (!watch) {
        watch = new TitleWatch(qApp);
        qApp->installEventFilter(watch);
    }
}
