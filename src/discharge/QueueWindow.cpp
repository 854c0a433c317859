#include "discharge/QueueWindow.h"

#include "controls/FlexGrid.h"
#include "controls/ImageList.h"
#include "controls/Twips.h"
#include "db/Recordset.h"
#include "workspace/WorkspaceState.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabWidget>

namespace {

constexpr int BandHeight = 900; // twips

// A rounded, shaded button face in two colours.
QPixmap face(const QColor& top, const QColor& bottom, const QColor& rim)
{
    QPixmap p(96, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 32);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    g.setBrush(shade);
    g.setPen(QPen(rim, 1.5));
    g.drawRoundedRect(QRectF(1, 1, 94, 30), 7, 7);
    return p;
}

// A small square with a mark: none, a tick or a cross.
QPixmap box(int mark)
{
    QPixmap p(16, 16);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    g.drawRect(0, 0, 15, 15);
    g.setRenderHint(QPainter::Antialiasing);
    if (mark == 1) {
        g.setPen(QPen(QColor(0, 0x80, 0), 2));
        g.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6, 12), QPointF(13, 3)}));
    } else if (mark == 2) {
        g.setPen(QPen(QColor(0xC0, 0, 0), 2));
        g.drawLine(4, 4, 12, 12);
        g.drawLine(12, 4, 4, 12);
    }
    return p;
}

// The patient picture: a head and shoulders.
QPixmap patientPicture()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1F, 0x3F, 0x6E), 1));
    g.setBrush(QColor(0xFF, 0xE0, 0xA0));
    g.drawEllipse(QRectF(10, 3, 12, 12));
    QPainterPath body;
    body.moveTo(4, 31);
    body.cubicTo(4, 18, 28, 18, 28, 31);
    g.drawPath(body);
    return p;
}

// The "Exit" picture: a red disc with a white cross.
QPixmap exitPicture()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x80, 0, 0), 1.5));
    g.setBrush(QColor(0xD0, 0x30, 0x30));
    g.drawEllipse(QRectF(2, 2, 28, 28));
    g.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(11, 11, 21, 21);
    g.drawLine(21, 11, 11, 21);
    return p;
}

QPixmap hourglass()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(0x80, 0x60, 0));
    g.setBrush(QColor(0xF0, 0xC0, 0x40));
    g.drawPolygon(QPolygon({QPoint(3, 1), QPoint(12, 1), QPoint(8, 8), QPoint(12, 14), QPoint(3, 14), QPoint(7, 8)}));
    return p;
}

QPixmap arrow()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x20, 0x40, 0x90));
    g.drawPolygon(QPolygon({QPoint(11, 2), QPoint(4, 8), QPoint(11, 14)}));
    return p;
}

} // namespace

QueueWindow::QueueWindow(const char* name, const QString& title, int widthTwips, int heightTwips, bool withTabs,
                         const QString& listTab, const QString& entryTab, bool withPatientLabel, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(twips(widthTwips), twips(heightTwips));

    ImageList1 = new ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    ImageList1->add(box(0), QStringLiteral("Unchecked"));
    ImageList1->add(box(1), QStringLiteral("Checked"));
    ImageList1->add(box(2), QStringLiteral("Crossed"));
    ImageList1->add(face(QColor(0xDC, 0xE9, 0xF8), QColor(0x8F, 0xB2, 0xDE), QColor(0x3A, 0x5F, 0x9A)),
                    QStringLiteral("Blue"));
    ImageList1->add(face(QColor(0xFF, 0xF8, 0xC8), QColor(0xF2, 0xC9, 0x4C), QColor(0xA0, 0x78, 0x10)),
                    QStringLiteral("Yellow"));
    ImageList1->add(hourglass(), QStringLiteral("Pending"));
    ImageList1->add(arrow(), QStringLiteral("lt"));

    lblInfo = new QLabel(title, this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblInfo->setFont(bold);
    lblInfo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    setTwipsGeometry(*lblInfo, 240, 240, 5400, 420);
    lblInfo->adjustSize();

    const int patientLeft = std::max(240 + toTwips(lblInfo->width()) + 360, 4200);
    imgPatient = new QLabel(this);
    imgPatient->setObjectName(QStringLiteral("imgPatient"));
    imgPatient->setPixmap(patientPicture());
    setTwipsGeometry(*imgPatient, patientLeft, 210, 480, 480);
    imgPatient->setVisible(!withPatientLabel);
    if (withPatientLabel) {
        lblPatient = new QLabel(this);
        lblPatient->setObjectName(QStringLiteral("lblPatient"));
        lblPatient->setFont(bold);
        lblPatient->setStyleSheet(QStringLiteral("color: #800000; background: #FFF8E8; padding: 0 6px;"
                                                 " border-radius: 4px;"));
        setTwipsGeometry(*lblPatient, patientLeft + 600, 255, widthTwips - patientLeft - 1500, 390);
        lblPatient->hide();
    }
    imgLegend[1] = new QLabel(this);
    imgLegend[1]->setObjectName(QStringLiteral("imgLegend_1"));
    imgLegend[1]->setPixmap(exitPicture());
    imgLegend[1]->setToolTip(QStringLiteral("Exit"));
    imgLegend[1]->setCursor(Qt::PointingHandCursor);
    imgLegend[1]->installEventFilter(this);
    setTwipsGeometry(*imgLegend[1], widthTwips - 720, 210, 480, 480);

    if (withTabs) {
        tabDcr = new QTabWidget(this);
        tabDcr->setObjectName(QStringLiteral("tabDcr"));
        setTwipsGeometry(*tabDcr, 120, BandHeight + 120, widthTwips - 240, heightTwips - BandHeight - 240);
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("tabDcr_0"));
        auto* entry = new QWidget;
        entry->setObjectName(QStringLiteral("tabDcr_1"));
        tabDcr->addTab(list, listTab);
        tabDcr->addTab(entry, entryTab);
        tabDcr->setTabEnabled(1, false);
        tabDcr->installEventFilter(this);
        connect(tabDcr, &QTabWidget::currentChanged, this, [this](int index) {
            if (!switchingTabs_ && index == 0)
                backToList();
        });
    }
}

int QueueWindow::optionPicture(int index) const
{
    return imgOption[index] ? imgOption[index]->property("picture").toInt() : 0;
}

void QueueWindow::setOptionPicture(int index, int picture)
{
    imgOption[index]->setProperty("picture", picture);
    imgOption[index]->setPixmap(ImageList1->picture(picture));
}

void QueueWindow::addOption(int index, QWidget* parent, const QString& caption, int left, int top, int width,
                            int height)
{
    imgOption[index] = new QLabel(parent);
    imgOption[index]->setObjectName(QStringLiteral("imgOption_%1").arg(index));
    imgOption[index]->setScaledContents(true);
    setTwipsGeometry(*imgOption[index], left, top, width, height);
    setOptionPicture(index, Blue);
    lblExit[index] = new QLabel(caption, parent);
    lblExit[index]->setObjectName(QStringLiteral("lblExit_%1").arg(index));
    lblExit[index]->setAlignment(Qt::AlignCenter);
    lblExit[index]->setAttribute(Qt::WA_TranslucentBackground);
    lblExit[index]->setCursor(Qt::PointingHandCursor);
    QFont bold = lblExit[index]->font();
    bold.setBold(true);
    lblExit[index]->setFont(bold);
    setTwipsGeometry(*lblExit[index], left, top, width, height);
    lblExit[index]->raise();
    lblExit[index]->installEventFilter(this);
}

void QueueWindow::lblExit_MouseMove(int index)
{
    for (int i = 0; i < 2; ++i)
        if (imgOption[i])
            setOptionPicture(i, i == index ? Yellow : Blue);
}

FlexGrid* QueueWindow::makeQueueGrid(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* grid = new FlexGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*grid, left, top, width, height);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

void QueueWindow::showPatient(const QString& name)
{
    imgPatient->show();
    if (lblPatient) {
        lblPatient->setText(name);
        lblPatient->show();
    }
}

void QueueWindow::hidePatient()
{
    imgPatient->hide();
    if (lblPatient) {
        lblPatient->clear();
        lblPatient->hide();
    }
}

void QueueWindow::showList()
{
    switchingTabs_ = true;
    tabDcr->setCurrentIndex(0);
    tabDcr->setTabEnabled(1, false);
    switchingTabs_ = false;
}

void QueueWindow::showEntry()
{
    switchingTabs_ = true;
    tabDcr->setTabEnabled(1, true);
    tabDcr->setCurrentIndex(1);
    switchingTabs_ = false;
}

bool QueueWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool leftRelease = event->type() == QEvent::MouseButtonRelease
                             && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == imgLegend[1] && leftRelease) {
        reject();
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != lblExit[i] || !lblExit[i])
            continue;
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            lblExit_MouseMove(i);
        else if (leftRelease && lblExit[i]->isEnabled()) {
            lblExit_Click(i);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QueueWindow::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0xE8, 0xEF, 0xF7));
    back.setColorAt(1, QColor(0xC6, 0xD4, 0xE6));
    g.fillRect(rect(), back);
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, QColor(0x1F, 0x3F, 0x6E));
    band.setColorAt(1, QColor(0x4D, 0x7F, 0xB8));
    g.fillRect(QRect(0, 0, width(), twips(BandHeight)), band);
    g.setPen(QColor(0x1F, 0x3F, 0x6E));
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- the queue grids --------------------------------------------------------

QDateTime queueStamp(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const char* format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "MM/dd/yyyy hh:mm:ss AP",
                               "yyyy-MM-dd"}) {
        const QDateTime d = QLocale::c().toDateTime(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

QString queueDate(const QString& stamp)
{
    const QDateTime d = queueStamp(stamp);
    return d.isValid() ? QLocale::c().toString(d, QStringLiteral("MM/dd/yyyy")) : QString();
}

QString queueTime(const QString& stamp)
{
    const QDateTime d = queueStamp(stamp);
    return d.isValid() ? QLocale::c().toString(d, QStringLiteral("hh:mm:ss AP")) : QString();
}

void formatQueueStamps(FlexGrid& grid, std::initializer_list<int> columns)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        for (int col : columns) {
            const QDateTime d = queueStamp(grid.TextMatrix(row, col));
            if (d.isValid())
                grid.setTextMatrix(row, col, formatDateTimeAmPm(d));
        }
}

bool bindQueue(FlexGrid& grid, const db::Recordset& rows)
{
    const bool any = !rows.eof();
    grid.setDataSource(rows);
    if (!any)
        grid.setRows(2);
    grid.setEnabled(any);
    return any;
}

void loadQueueGrid(FlexGrid& grid, std::initializer_list<int> widths, const std::function<db::Recordset()>& open,
                   std::initializer_list<int> stampColumns, const std::function<void()>& decorate)
{
    grid.Clear();
    grid.setRows(2);
    grid.setCols(int(widths.size()));
    grid.setRedraw(false);
    int col = 0;
    for (int width : widths)
        grid.setColWidth(col++, width);
    try {
        db::Recordset rs = open();
        const bool any = bindQueue(grid, rs);
        rs.close();
        if (any)
            formatQueueStamps(grid, stampColumns);
        if (decorate)
            decorate();
    } catch (...) {
        grid.setRedraw(true);
        throw;
    }
    grid.setRedraw(true);
}
