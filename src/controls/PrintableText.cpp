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

bool isControlOrFormatCharacter(char32_t u)
{
    const QChar::Category category = QChar::category(u);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

bool keptInMultiLine(char32_t u)
{
    return u == U'\t' || u == U'\n' || u == U'\r';
}

// The joiners shape the letters of some scripts: they are text, except
// between two digits.
bool isJoiner(char32_t u)
{
    return u == 0x200C || u == 0x200D;
}

bool invisible(char32_t u, bool multiLine)
{
    return isControlOrFormatCharacter(u) && !(multiLine && keptInMultiLine(u));
}

char32_t codePointAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

bool isDigit(char32_t u)
{
    return QChar::isDigit(u);
}

// A run of invisible characters in a text and what stays of it: a blank
// between two digits, so that "8", U+202E, "21" is not 821; elsewhere its
// joiners.
struct Run {
    qsizetype from, length;
    QString kept;
};

// The runs of `text`; `before` and `after` are the characters around it (0: none).
std::vector<Run> invisibleRuns(const QString& text, bool multiLine, char32_t before, char32_t after)
{
    std::vector<Run> runs;
    char32_t last = before;
    for (qsizetype i = 0; i < text.size();) {
        char32_t u = codePointAt(text, i);
        if (!invisible(u, multiLine)) {
            last = u;
            i += u > 0xFFFF ? 2 : 1;
            continue;
        }
        Run run{i, 0, QString()};
        QString joiners;
        bool anyDropped = false;
        while (i < text.size() && invisible(u = codePointAt(text, i), multiLine)) {
            const qsizetype n = u > 0xFFFF ? 2 : 1;
            if (isJoiner(u))
                joiners += text.mid(i, n);
            else
                anyDropped = true;
            i += n;
            run.length += n;
        }
        const char32_t next = i < text.size() ? codePointAt(text, i) : after;
        if (isDigit(last) && isDigit(next))
            run.kept = QStringLiteral(" ");
        else if (anyDropped)
            run.kept = joiners;
        else
            continue; // joiners between letters: text
        runs.push_back(run);
    }
    return runs;
}

bool holdsUnprintable(const QString& text, bool multiLine = false)
{
    if (!multiLine && std::any_of(text.begin(), text.end(), isLineBreak))
        return true;
    return !invisibleRuns(text, multiLine, 0, 0).empty();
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
        // Each run of such characters goes; one between two digits leaves a
        // blank, as printableText does.
        const auto around = [document](int position) -> char32_t {
            const QChar c = document->characterAt(position);
            return c.isSurrogate() ? 0 : c.unicode();
        };
        const std::vector<Run> runs = invisibleRuns(text, true, around(at - 1), around(end));
        if (runs.empty())
            return;
        QTextCursor cut(document);
        cut.joinPreviousEditBlock();
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            cut.setPosition(at + int(it->from));
            cut.setPosition(at + int(it->from + it->length), QTextCursor::KeepAnchor);
            if (it->kept.isEmpty())
                cut.removeSelectedText();
            else
                cut.insertText(it->kept);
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
    // A single-line box takes the first line of a paste: a spreadsheet's
    // cell comes with its line break, and the lines after it are not more
    // digits of this one.
    QString line = text;
    if (!multiLine)
        if (const auto breakAt = std::find_if(text.begin(), text.end(), isLineBreak); breakAt != text.end())
            line.truncate(breakAt - text.begin());
    const std::vector<Run> runs = invisibleRuns(line, multiLine, 0, 0);
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        line.replace(it->from, it->length, it->kept);
    return line;
}

void keepTypedTextPrintable(QCoreApplication& app)
{
    static PrintableTextGuard* guard = nullptr;
    if (guard)
        return;
    guard = new PrintableTextGuard(&app);
    app.installEventFilter(guard);
}
