#include "controls/PrintableText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <vector>

bool isControlOrDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    const bool direction = u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
                           || (u >= 0x2066 && u <= 0x2069);
    return direction || c.category() == QChar::Other_Control;
}

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

bool keptInMultiLine(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r';
}

bool dropped(QChar c, bool multiLine)
{
    return isControlOrDirectionMark(c) && !(multiLine && keptInMultiLine(c));
}

bool holdsUnprintable(const QString& text, bool multiLine = false)
{
    return std::any_of(text.begin(), text.end(),
                       [&](QChar c) { return dropped(c, multiLine) || (!multiLine && isLineBreak(c)); });
}

// A line box that takes what it is given: enabled and not read-only.
QLineEdit* editableLineBox(QObject* object)
{
    auto* box = qobject_cast<QLineEdit*>(object);
    return box && !box->isReadOnly() && box->isEnabled() ? box : nullptr;
}

// Pastes the clipboard's text into the box, cleaned, as the box's own paste
// would: over the selection, at the cursor.
void pastePrintable(QLineEdit& box, QClipboard::Mode mode)
{
    const QString text = printableText(QGuiApplication::clipboard()->text(mode));
    if (!text.isEmpty() || box.hasSelectedText())
        box.insert(text);
}

// A multi-line box's document drops what comes into it as it changes, before
// the box tells its window (textChanged follows contentsChange); the removal
// joins the change's own undo step.
void watchDocument(QWidget& edit, QTextDocument* document)
{
    if (!document || edit.property("printableDocument").value<QObject*>() == document)
        return;
    edit.setProperty("printableDocument", QVariant::fromValue<QObject*>(document));
    QPointer<QWidget> owner(&edit);
    QObject::connect(document, &QTextDocument::contentsChange, &edit, [owner, document](int at, int, int added) {
        if (added <= 0 || !owner || owner->property("printableDocument").value<QObject*>() != document)
            return;
        const bool readOnly = qobject_cast<QTextEdit*>(owner) ? static_cast<QTextEdit*>(owner.data())->isReadOnly()
                                                              : static_cast<QPlainTextEdit*>(owner.data())->isReadOnly();
        if (readOnly)
            return;
        const int end = std::min(at + added, document->characterCount() - 1);
        QTextCursor range(document);
        range.setPosition(at);
        range.setPosition(end, QTextCursor::KeepAnchor);
        const QString text = range.selectedText();
        // Each run of such characters goes; one with a control character
        // between two digits leaves a blank, as printableText does.
        struct Run {
            int from, length;
            bool blank;
        };
        std::vector<Run> runs;
        const int n = int(text.size());
        for (int i = 0; i < n;) {
            if (!dropped(text.at(i), true)) {
                ++i;
                continue;
            }
            int k = i;
            bool control = false;
            for (; k < n && dropped(text.at(k), true); ++k)
                control = control || text.at(k).category() == QChar::Other_Control;
            const QChar before = i > 0 ? text.at(i - 1) : document->characterAt(at - 1);
            const QChar after = k < n ? text.at(k) : document->characterAt(end);
            runs.push_back({at + i, k - i, control && before.isDigit() && after.isDigit()});
            i = k;
        }
        if (runs.empty())
            return;
        QTextCursor cut(document);
        cut.joinPreviousEditBlock();
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            cut.setPosition(it->from);
            cut.setPosition(it->from + it->length, QTextCursor::KeepAnchor);
            if (it->blank)
                cut.insertText(QStringLiteral(" "));
            else
                cut.removeSelectedText();
        }
        cut.endEditBlock();
    });
}

// The multi-line box an event is for: the box itself, or its viewport.
QWidget* multiLineBox(QObject* object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    for (QWidget* w : {widget, widget->parentWidget()})
        if (w && (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)))
            return w;
    return nullptr;
}

class PrintableTextGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FocusIn:
        case QEvent::DragEnter:
        case QEvent::ContextMenu:
            if (QWidget* edit = multiLineBox(watched)) {
                if (auto* rich = qobject_cast<QTextEdit*>(edit))
                    watchDocument(*edit, rich->document());
                else
                    watchDocument(*edit, static_cast<QPlainTextEdit*>(edit)->document());
            }
            if (event->type() == QEvent::ContextMenu)
                if (QLineEdit* box = editableLineBox(watched))
                    return contextMenu(*box, static_cast<QContextMenuEvent*>(event));
            return false;
        case QEvent::KeyPress:
            if (QLineEdit* box = editableLineBox(watched))
                return keyPress(*box, static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::InputMethod:
            if (editableLineBox(watched)) {
                auto* composed = static_cast<QInputMethodEvent*>(event);
                if (holdsUnprintable(composed->commitString()))
                    composed->setCommitString(printableText(composed->commitString()), composed->replacementStart(),
                                              composed->replacementLength());
            }
            return false;
        case QEvent::Drop:
            if (QLineEdit* box = editableLineBox(watched))
                return drop(*box, static_cast<QDropEvent*>(event));
            return false;
        case QEvent::MouseButtonRelease:
            if (QLineEdit* box = editableLineBox(watched)) {
                // The middle button pastes the selection where the system has one.
                auto* mouse = static_cast<QMouseEvent*>(event);
                QClipboard* clipboard = QGuiApplication::clipboard();
                if (mouse->button() == Qt::MiddleButton && clipboard->supportsSelection()
                    && holdsUnprintable(clipboard->text(QClipboard::Selection))) {
                    box->deselect();
                    pastePrintable(*box, QClipboard::Selection);
                    return true;
                }
            }
            return false;
        default:
            return false;
        }
    }

private:
    static bool keyPress(QLineEdit& box, QKeyEvent* key)
    {
        if (key->matches(QKeySequence::Paste)) {
            if (!holdsUnprintable(QGuiApplication::clipboard()->text()))
                return false;
            pastePrintable(box, QClipboard::Clipboard);
            key->accept();
            return true;
        }
        // A key that types several characters at once (a scanner, a
        // composed sequence) with such a character among them; a lone
        // control key (Backspace, Enter, Esc) is the box's.
        const QString text = key->text();
        if (text.size() < 2 || !holdsUnprintable(text))
            return false;
        const QString kept = printableText(text);
        if (!kept.isEmpty()) {
            QKeyEvent clean(key->type(), key->key(), key->modifiers(), kept, key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(&box, &clean);
        }
        key->accept();
        return true;
    }

    static bool drop(QLineEdit& box, QDropEvent* dropEvent)
    {
        const QMimeData* data = dropEvent->mimeData();
        if (!data || !data->hasText() || !holdsUnprintable(data->text()))
            return false;
        QMimeData clean;
        clean.setText(printableText(data->text()));
        QDropEvent cleaned(dropEvent->position(), dropEvent->possibleActions(), &clean, dropEvent->buttons(),
                           dropEvent->modifiers(), dropEvent->type());
        cleaned.setDropAction(dropEvent->dropAction());
        QCoreApplication::sendEvent(&box, &cleaned);
        if (cleaned.isAccepted()) {
            dropEvent->setDropAction(cleaned.dropAction());
            dropEvent->accept();
        } else {
            dropEvent->ignore();
        }
        return true;
    }

    // The box's own menu, its Paste taking the clipboard's text cleaned.
    static bool contextMenu(QLineEdit& box, QContextMenuEvent* event)
    {
        QMenu* menu = box.createStandardContextMenu();
        if (!menu)
            return false;
        QPointer<QLineEdit> target(&box);
        // Qt names the menu's actions only in some versions: Paste is known by its words.
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("edit-paste")
                || action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
                action->setObjectName(QStringLiteral("edit-paste"));
                QObject::disconnect(action, &QAction::triggered, &box, nullptr);
                QObject::connect(action, &QAction::triggered, &box, [target] {
                    if (target)
                        pastePrintable(*target, QClipboard::Clipboard);
                });
            }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return true;
    }
};

} // namespace

QString printableText(const QString& text, bool multiLine)
{
    QString kept;
    kept.reserve(text.size());
    bool controlSinceKept = false; // a control character since the last character kept
    for (const QChar c : text) {
        // A single-line box takes the first line of a paste: a spreadsheet's
        // cell comes with its line break, and the lines after it are not
        // more digits of this one.
        if (!multiLine && isLineBreak(c))
            break;
        if (dropped(c, multiLine)) {
            controlSinceKept = controlSinceKept || c.category() == QChar::Other_Control;
            continue;
        }
        // Digits on both sides of a control character stay apart: "2", NUL,
        // "9" is not 29.
        if (controlSinceKept && c.isDigit() && !kept.isEmpty() && kept.back().isDigit())
            kept += QLatin1Char(' ');
        controlSinceKept = false;
        kept += c;
    }
    return kept;
}

void keepTypedTextPrintable(QCoreApplication& app)
{
    static PrintableTextGuard* guard = nullptr;
    if (guard)
        return;
    guard = new PrintableTextGuard(&app);
    app.installEventFilter(guard);
}
