// Every window the program can make, at the program's face, on the demo
// hospital: no label, button, check box, tab or grid heading has less room
// than its text needs, and no dialog is narrower than its title. The windows
// come from the catalogue each folder fills; a window class in the sources
// that the catalogue lacks fails the walk too, so that every later window is
// walked as well.
#include "app/ProgramLook.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "controls/FlexGrid.h"
#include "controls/Twips.h"
#include "controls/WindowCatalog.h"
#include "support/DemoStationTest.h"
#include "workspace/frmFinal.h"
#include "workspace/frmSearch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The text as drawn: without its mnemonic marks.
QString drawn(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// The width of the widest line of a text.
int widthOf(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

class WindowWalk {
public:
    explicit WindowWalk(QWidget& window) : window_(window), name_(window.objectName()) {}

    QStringList cuts;

    void walk()
    {
        title();
        walkShown(window_);
        walkPages(window_);
    }

private:
    // Every control on show under `root`.
    void walkShown(QWidget& root)
    {
        for (QWidget* w : root.findChildren<QWidget*>()) {
            if (!w->isVisible() || done_.contains(w))
                continue;
            done_.insert(w);
            if (auto* label = qobject_cast<QLabel*>(w))
                check(label);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                check(button);
            else if (auto* tabs = qobject_cast<QTabBar*>(w))
                check(tabs);
            else if (auto* grid = qobject_cast<FlexGrid*>(w))
                check(grid);
            else if (auto* header = qobject_cast<QHeaderView*>(w); header && !qobject_cast<FlexGrid*>(w->parentWidget()))
                check(header);
        }
    }

    // The pages of the tab strips under `root` that are not on show, each in
    // turn (without the window's handlers of a tab change).
    void walkPages(QWidget& root)
    {
        for (QTabWidget* tabs : root.findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue; // on a page not on show: its turn comes with that page
            const QSignalBlocker quiet(tabs);
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == current || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                walkShown(*tabs->widget(i));
                walkPages(*tabs->widget(i));
            }
            tabs->setCurrentIndex(current);
        }
    }

    void cut(const QWidget* control, const QString& what, const QString& text, int need, int room)
    {
        QString control_name = control->objectName();
        if (control_name.isEmpty())
            control_name = QString::fromLatin1(control->metaObject()->className()) + QStringLiteral(" in ")
                           + control->parentWidget()->objectName();
        cuts << QStringLiteral("%1: %2 %3 \"%4\" needs %5 px, has %6").arg(name_, what, control_name, text).arg(need).arg(room);
    }

    // A dialog's title with the window icon and the title bar's buttons, as
    // the common window managers draw them whatever the window asks for.
    void title()
    {
        if (!qobject_cast<QDialog*>(&window_) || window_.windowTitle().isEmpty())
            return;
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        const int need = QFontMetrics(font).horizontalAdvance(window_.windowTitle()) + 24 + 3 * 28 + 16;
        if (need > window_.width())
            cut(&window_, QStringLiteral("title"), window_.windowTitle(), need, window_.width());
    }

    void check(QLabel* label)
    {
        const QString text = label->text();
        if (text.trimmed().isEmpty() || !label->pixmap().isNull())
            return;
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            if (need > label->height())
                cut(label, QStringLiteral("label (height)"), text, need, label->height());
            return;
        }
        int need;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            need = int(std::ceil(doc.idealWidth()));
        } else {
            need = widthOf(label->fontMetrics(), drawn(text));
        }
        if (need > room.width())
            cut(label, QStringLiteral("label"), drawn(text), need, room.width());
    }

    void check(QAbstractButton* button)
    {
        const QString text = drawn(button->text());
        if (text.trimmed().isEmpty())
            return;
        int need = widthOf(button->fontMetrics(), text);
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;
        int room = button->width();
        if (auto* tool = qobject_cast<QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                need = widthOf(button->fontMetrics(), text);
            room -= 6;
            if (tool->popupMode() == QToolButton::MenuButtonPopup)
                room -= tool->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool);
        } else {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            const QStyle::SubElement contents = qobject_cast<QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
                                                : qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                                      : QStyle::SE_PushButtonContents;
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            room = button->style()->subElementRect(contents, &option, button).width();
        }
        if (need > room)
            cut(button, QStringLiteral("button"), text, need, room);
    }

    void check(QTabBar* tabs)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QRect r = tabs->tabRect(i);
            if (r.left() < 0 || r.right() >= tabs->width())
                cut(tabs, QStringLiteral("tab"), drawn(tabs->tabText(i)), r.right() + 1, tabs->width());
        }
    }

    void check(QHeaderView* header)
    {
        if (header->orientation() != Qt::Horizontal || !header->model())
            return;
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int s = 0; s < header->count(); ++s) {
            if (header->isSectionHidden(s) || header->sectionSize(s) <= 2)
                continue;
            const QString text = header->model()->headerData(s, Qt::Horizontal).toString();
            if (text.trimmed().isEmpty())
                continue;
            const int need = header->fontMetrics().horizontalAdvance(text) + margins;
            if (need > header->sectionSize(s))
                cut(header, QStringLiteral("heading"), text, need, header->sectionSize(s));
        }
    }

    void check(FlexGrid* grid)
    {
        for (int r = 0; r < grid->FixedRows() && r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c) {
                const QString text = grid->TextMatrix(r, c).trimmed();
                // The column as drawn, less the cell's text margins.
                const int shown = c >= grid->FixedCols() ? (grid->isColumnHidden(c - grid->FixedCols())
                                                                 ? 0
                                                                 : grid->columnWidth(c - grid->FixedCols()))
                                                         : twips(grid->ColPos(c + 1) - grid->ColPos(c));
                const int room = shown - 8;
                if (text.isEmpty() || room <= 0)
                    continue;
                QFont font = grid->font();
                font.setBold(grid->CellFontBold(r, c));
                const int need = QFontMetrics(font).horizontalAdvance(text);
                if (need > room)
                    cut(grid, QStringLiteral("heading"), text, need, room);
            }
    }

    QWidget& window_;
    QString name_;
    QSet<QWidget*> done_;
};

// The window classes of the sources: whatever derives from a dialog or a
// main window, or is a widget named as a window ("frm...", "mdi..."), and is
// not itself the base of another window.
QStringList windowClassesInSources()
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))"));
    QMap<QString, QString> baseOf;
    QDirIterator it(QStringLiteral(NURSE_SOURCE_DIR "/src"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = declaration.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch d = m.next();
            baseOf.insert(d.captured(1), d.captured(2));
        }
    }
    auto isWindow = [&](const QString& cls) {
        for (QString c = cls; !c.isEmpty(); c = baseOf.value(c)) {
            const QString base = baseOf.value(c);
            if (base == QLatin1String("QDialog") || base == QLatin1String("QMainWindow"))
                return true;
            if (base == QLatin1String("QWidget"))
                return c.startsWith(QLatin1String("frm")) || c.startsWith(QLatin1String("mdi"));
        }
        return false;
    };
    QStringList windows;
    for (auto i = baseOf.cbegin(); i != baseOf.cend(); ++i) {
        const bool isBase = std::any_of(baseOf.cbegin(), baseOf.cend(), [&](const QString& b) { return b == i.key(); });
        if (isWindow(i.key()) && !isBase)
            windows << i.key();
    }
    return windows;
}

class WindowWalkTest : public DemoStationTest {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        // The components the windows read, as start-up hands them out.
        ASSERT_TRUE(search_.InitConnection(connection()));
        Components.PatientSearch = &search_;
        Components.NurseRequests = &requests_;
        codes_.Connection = connection();
        Components.CodeSearch = &codes_;
        font_ = QApplication::font();
        applyProgramLook();
    }
    void TearDown() override
    {
        delete frmFinal::Loaded();
        delete frmSearch::Loaded();
        QApplication::setFont(font_);
        DemoStationTest::TearDown();
    }
    QFont font_;
    clsPatientSearch search_;
    clsRequest requests_{QString()};
    clsCodeSearch codes_;
};

TEST_F(WindowWalkTest, EveryWindowGivesItsTextsTheRoomTheyNeed)
{
    const QStringList catalogued = cataloguedWindows();
    for (const QString& cls : windowClassesInSources())
        EXPECT_TRUE(catalogued.contains(cls)) << "the window class " << cls.toStdString()
                                              << " is not catalogued: catalogue it in its folder's register function";
    QStringList cuts;
    for (const QString& cls : catalogued) {
        QPointer<QWidget> window;
        try {
            window = makeCataloguedWindow(cls);
        } catch (const std::exception& e) {
            ADD_FAILURE() << cls.toStdString() << " could not be made: " << e.what();
            continue;
        }
        if (!window) {
            ADD_FAILURE() << cls.toStdString() << " could not be made";
            continue;
        }
        window->show();
        QApplication::processEvents();
        WindowWalk walk(*window);
        walk.walk();
        cuts << walk.cuts;
        delete window.data(); // without its close: a window may ask on closing
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
}

} // namespace
