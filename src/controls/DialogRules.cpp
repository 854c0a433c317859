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

// What the rules remember of a dialog between its show and the moment it has
// settled (its size taken, its frame known): whether the program placed it,
// and whether the program moved it since.
const char kSettling[] = "dialogRulesSettling";
const char kPlacedByProgram[] = "dialogRulesPlacedByProgram";
const char kMovedByProgram[] = "dialogRulesMovedByProgram";

class DialogRules : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || (type == QEvent::KeyPress && isStockDialog(*dialog)))
            return false;
        if (type == QEvent::Resize || type == QEvent::Move) {
            if (event->spontaneous() || placing_ || !dialog->property(kSettling).toBool())
                return false;
            if (type == QEvent::Move)
                dialog->setProperty(kMovedByProgram, true);
            // A box that takes its size as it shows (the message box, in its
            // own show event, after the placing below) is centred again with
            // that size before the window system first shows it.
            else if (!dialog->property(kPlacedByProgram).toBool() && !dialog->property(kMovedByProgram).toBool())
                placeOnce(*dialog, false);
            return false;
        }
        if (type == QEvent::Show) {
            if (!dialog->isWindow() || static_cast<QShowEvent*>(event)->spontaneous())
                return false;
            const bool placedByProgram = dialog->testAttribute(Qt::WA_Moved);
            placeOnce(*dialog, placedByProgram);
            dialog->setProperty(kSettling, true);
            dialog->setProperty(kPlacedByProgram, placedByProgram);
            dialog->setProperty(kMovedByProgram, false);
            // Once shown, placed again with the frame the window manager gave
            // it, unless the program placed or moved it meanwhile. The frame
            // of the first window of a run moves its contents by the height
            // of a title bar: that is no move of the program's.
            QPointer<QDialog> shown = dialog;
            QTimer::singleShot(0, dialog, [this, shown] {
                if (!shown)
                    return;
                shown->setProperty(kSettling, QVariant());
                if (shown->isVisible())
                    placeOnce(*shown, shown->property(kPlacedByProgram).toBool()
                                          || shown->property(kMovedByProgram).toBool());
            });
            return false;
        }
        // Escape that no control and no key handler of the window took.
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
               !dialog->property(kKeepEscape).toBool();
    }

private:
    // The rules' own moves are not the program's.
    void placeOnce(QDialog& dialog, bool placedByProgram)
    {
        placing_ = true;
        place(dialog, placedByProgram);
        placing_ = false;
    }
    bool placing_ = false;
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
