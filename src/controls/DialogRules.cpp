#include "controls/DialogRules.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

const char kKeepEscape[] = "keepDialogEscape";

// Qt's stock dialogs: their Escape is their cancel.
bool isStockDialog(const QDialog& dialog)
{
    static const char* const stock[] = {"QMessageBox",     "QInputDialog",     "QFileDialog",
                                        "QPrintDialog",    "QPageSetupDialog", "QPrintPreviewDialog",
                                        "QProgressDialog", "QColorDialog",     "QFontDialog",
                                        "QErrorMessage",   "QWizard"};
    const char* name = dialog.metaObject()->className();
    return std::any_of(std::begin(stock), std::end(stock),
                       [&](const char* s) { return qstrcmp(name, s) == 0; });
}

// Centred on its owner (or the screen) unless the program placed it, then
// moved as little as it takes to lie inside the screen.
void place(QWidget& dialog, bool placedByProgram)
{
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (owner && !owner->isVisible())
        owner = nullptr;
    QScreen* screen = owner ? owner->screen() : dialog.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = dialog.frameGeometry();
    QRect target = frame;
    if (!placedByProgram)
        target.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    target.moveLeft(std::max(area.left(), std::min(target.left(), area.right() + 1 - target.width())));
    target.moveTop(std::max(area.top(), std::min(target.top(), area.bottom() + 1 - target.height())));
    if (target.topLeft() != frame.topLeft())
        dialog.move(dialog.pos() + (target.topLeft() - frame.topLeft()));
}

class DialogRules : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || (event->type() == QEvent::KeyPress && isStockDialog(*dialog)))
            return false;
        if (event->type() == QEvent::Show) {
            if (!dialog->isWindow() || static_cast<QShowEvent*>(event)->spontaneous())
                return false;
            const bool placedByProgram = dialog->testAttribute(Qt::WA_Moved);
            place(*dialog, placedByProgram);
            // Some dialogs (the message box) take their final size as they
            // show: place them again once they have it. A dialog the window
            // moved meanwhile keeps that place as far as the screen allows.
            // Its contents' place tells: the window frame, known once the
            // window manager has framed it (sometimes before this runs),
            // moves the frame's corner by the height of a title bar.
            QPointer<QDialog> shown = dialog;
            const QPoint placed = dialog->geometry().topLeft();
            const QSize size = dialog->size();
            QTimer::singleShot(0, dialog, [shown, placedByProgram, placed, size] {
                if (!shown || !shown->isVisible())
                    return;
                const bool resized = shown->size() != size;
                const bool moved = (shown->geometry().topLeft() - placed).manhattanLength() > 16;
                place(*shown, placedByProgram || moved || !resized);
            });
            return false;
        }
        // Escape that no control and no key handler of the window took.
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
               !dialog->property(kKeepEscape).toBool();
    }
};

} // namespace

void installDialogRules()
{
    static DialogRules* rules = nullptr;
    if (!rules) {
        rules = new DialogRules;
        rules->moveToThread(qApp->thread());
        qApp->installEventFilter(rules);
    }
}

void keepDialogEscape(QDialog& dialog)
{
    dialog.setProperty(kKeepEscape, true);
}
