// Every window the program can make, at the program's face, on the demo
// hospital: no label, button, check box, tab, grid heading or grid cell has
// less room than its text needs, no box hides the start of its text, no label
// lies over a button, and no dialog is narrower than its title. Labels and
// buttons hidden until some road shows them are measured too. The windows
// come from the catalogue each folder fills; a window class in the sources
// that the catalogue lacks fails the walk too, so that every later window is
// walked as well. The workspace is walked again on every demo stay with each
// tab loaded, so that the longest values the demo holds are measured.
#include "app/ProgramLook.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsConfinement.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "db/Recordset.h"
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "controls/Twips.h"
#include "controls/WindowCatalog.h"
#include "support/DemoStationTest.h"
#include "workspace/WorkspaceState.h"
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
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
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
#include <QTextEdit>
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
    QStringList isoDates; // list cells on show with a date not in the hospital's form

    void walk()
    {
        title();
        walkShown(window_);
        walkPages(window_);
        walkPrompts();
    }

    // With `loadPages`, a tab change runs the window's own handler, so that
    // each page shows what it loads.
    bool loadPages = false;

private:
    // Every control on show under `root`; labels, buttons and grids that some
    // road shows (hidden themselves, inside a container on show) as well.
    void walkShown(QWidget& root)
    {
        for (QWidget* w : root.findChildren<QWidget*>()) {
            if (done_.contains(w))
                continue;
            const bool shown = w->isVisible();
            if (!shown && !(shownOnSomeRoad(w) && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)
                                                   || qobject_cast<FlexGrid*>(w))))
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
            else if (auto* box = qobject_cast<QLineEdit*>(w); box && !isCellEditor(box))
                check(box);
            else if (auto* memo = qobject_cast<QAbstractScrollArea*>(w);
                     memo && (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)))
                checkStart(memo);
        }
    }

    // Each prompt an entry grid shows as the nurse moves along a line.
    void walkPrompts()
    {
        for (LineEntryGrid* entry : window_.findChildren<LineEntryGrid*>()) {
            QLabel& label = entry->promptLabel();
            const QString shown = label.text();
            for (const LineEntryGrid::Column& column : entry->columns)
                if (!column.prompt.isEmpty()) {
                    label.setText(column.prompt);
                    check(&label);
                }
            label.setText(shown);
        }
    }

    // Hidden itself, with a place on a container that is on show: a notice
    // or a button that the window shows on some road.
    static bool shownOnSomeRoad(const QWidget* w)
    {
        return w->isHidden() && w->width() > 0 && w->height() > 0 && w->parentWidget()
               && w->parentWidget()->isVisible() && !w->isWindow();
    }
    // The floating editors of the grids: they take whatever is typed.
    static bool isCellEditor(const QWidget* w)
    {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const FlexGrid*>(p))
                return true;
        return false;
    }

    // The pages of the tab strips under `root` that are not on show, each in
    // turn (without the window's handlers of a tab change, unless loadPages).
    void walkPages(QWidget& root)
    {
        for (QTabWidget* tabs : root.findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue; // on a page not on show: its turn comes with that page
            const QSignalBlocker quiet(loadPages ? nullptr : tabs);
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == current || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                    continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                if (tabs->currentIndex() != i)
                    continue; // the window refused the page
                walkShown(*tabs->widget(i));
                walkPages(*tabs->widget(i));
            }
            if (!loadPages)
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
        checkOverlap(label);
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

    // A label's text lies over no button beside it.
    void checkOverlap(QLabel* label)
    {
        const QWidget* parent = label->parentWidget();
        if (!parent || label->isHidden())
            return;
        // Where the text is drawn, not the whole label (a title bar may carry its close button).
        const QRect room = label->contentsRect();
        const QSize size = label->wordWrap()
                               ? QSize(room.width(), label->heightForWidth(label->width()))
                               : QSize(widthOf(label->fontMetrics(), drawn(label->text())),
                                       label->fontMetrics().height() * int(label->text().count(QLatin1Char('\n')) + 1));
        const QRect text = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size.boundedTo(room.size()),
                                               room)
                               .translated(label->pos());
        for (QObject* o : parent->children()) {
            auto* button = qobject_cast<QAbstractButton*>(o);
            if (!button || button->isHidden() || button->text().trimmed().isEmpty())
                continue;
            if (text.intersects(button->geometry()))
                cut(label, QStringLiteral("label over the button ") + button->objectName(), drawn(label->text()),
                    0, 0);
        }
    }

    // A box shows its text whole, or, narrower than a long value, its
    // beginning with the whole text as its tip.
    void check(QLineEdit* box)
    {
        const QString text = box->displayText();
        if (text.trimmed().isEmpty())
            return;
        const QMargins margins = box->textMargins();
        const int frame = box->hasFrame() ? 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
        const int room = box->contentsRect().width() - margins.left() - margins.right() - frame - 4;
        const int need = box->fontMetrics().horizontalAdvance(text);
        if (need <= room)
            return;
        if (box->isReadOnly() && box->cursorPosition() == 0 && box->toolTip() == box->text())
            return;
        cut(box, box->cursorPosition() == 0 ? QStringLiteral("box") : QStringLiteral("box (shows its end)"), text, need,
            room);
    }

    // A text of several lines opens at its first line.
    void checkStart(QAbstractScrollArea* memo)
    {
        const QScrollBar* bar = memo->verticalScrollBar();
        if (bar && bar->value() > bar->minimum())
            cut(memo, QStringLiteral("text (opens past its start)"), QString(), bar->value(), bar->minimum());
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
        // The headings, and the cells of the rows a load wrote.
        for (int r = 0; r < grid->Rows() && r < 200; ++r)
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
                static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}\b)"));
                if (r >= grid->FixedRows() && iso.match(text).hasMatch())
                    isoDates << QStringLiteral("%1 %2 (%3,%4): %5").arg(name_, grid->objectName()).arg(r).arg(c).arg(text);
                QFont font = grid->font();
                font.setBold(grid->CellFontBold(r, c));
                const int need = QFontMetrics(font).horizontalAdvance(text);
                if (need <= room)
                    continue;
                // A list's cell keeps its column's width and shows its whole text as its tip.
                if (r >= grid->FixedRows() && c >= grid->FixedCols()
                    && grid->model()
                               ->data(grid->model()->index(r - grid->FixedRows(), c - grid->FixedCols()), Qt::ToolTipRole)
                               .toString()
                               .trimmed()
                           == text)
                    continue;
                cut(grid, r < grid->FixedRows() ? QStringLiteral("heading") : QStringLiteral("cell"), text, need, room);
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
        Components.NurseResults = &results_;
        Components.NurseConfinement = &confinements_;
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
    clsResults results_{QString()};
    clsConfinement confinements_{QString()};
    clsCodeSearch codes_;
};

TEST_F(WindowWalkTest, EveryWindowGivesItsTextsTheRoomTheyNeed)
{
    const QStringList catalogued = cataloguedWindows();
    for (const QString& cls : windowClassesInSources())
        EXPECT_TRUE(catalogued.contains(cls)) << "the window class " << cls.toStdString()
                                              << " is not catalogued: catalogue it in its folder's register function";
    QStringList cuts;
    QStringList isoDates;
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
        // The sign-on dialog lists the demo users once it has painted (a
        // timer of its own); on a busy machine that comes later than the
        // first pass of events, and the list must be measured once it is in.
        if (auto* users = window->findChild<QLabel*>(QStringLiteral("lblDemoUsers")); users && users->isVisible()) {
            EXPECT_TRUE(QTest::qWaitFor([users] { return !users->text().isEmpty(); }, 30000))
                << "the sign-on dialog's demo users never came";
            QApplication::processEvents();
        }
        WindowWalk walk(*window);
        walk.walk();
        cuts << walk.cuts;
        isoDates << walk.isoDates;
        delete window.data(); // without its close: a window may ask on closing
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(isoDates.isEmpty()) << isoDates.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WindowWalkTest, TheWorkspaceShowsEveryDemoStayWholeOnEveryTab)
{
    QStringList cuts;
    QStringList isoDates;
    db::Recordset stays = db::Connection(connection()).open(QStringLiteral(
        "Select IDNum, HospNum, DischargeDate From PATIENT_DATA..tbPatient Where StationID = 'CCU'"));
    int walked = 0;
    for (; !stays.eof(); stays.moveNext()) {
        if (!stays[QStringLiteral("DischargeDate")].isNull())
            continue;
        Workspace.setAllReloadFlags(true); // as the patient list does for the patient it opens
        frmFinal& w = frmFinal::Get();
        w.OpenAdmission(stays[QStringLiteral("HospNum")].trimmed(), stays[QStringLiteral("IDNum")].trimmed(), 0);
        w.Timer1_Timer();
        w.show();
        QApplication::processEvents();
        WindowWalk walk(w);
        walk.loadPages = true;
        walk.walk();
        for (const QString& c : walk.cuts)
            if (!cuts.contains(c))
                cuts << c;
        isoDates << walk.isoDates;
        // The windows the workspace opens for its stay, on this stay.
        for (const char* cls : {"frmAdministeredMeds", "frmHBPS", "frmHBPSCaseRate", "frmDischargeMenu", "frmPHEntry",
                                "frmCSREntry", "frmPharmacyRequest", "frmAssessmentClinical", "frmCharge"}) {
            QPointer<QWidget> window = makeCataloguedWindow(QString::fromLatin1(cls));
            if (!window)
                continue;
            window->show();
            QApplication::processEvents();
            WindowWalk stayWalk(*window);
            stayWalk.walk();
            for (const QString& c : stayWalk.cuts)
                if (!cuts.contains(c))
                    cuts << c;
            isoDates << stayWalk.isoDates;
            delete window.data();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        delete &w;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++walked;
    }
    EXPECT_GT(walked, 0);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(isoDates.isEmpty()) << isoDates.join(QLatin1Char('\n')).toStdString();
}

} // namespace
