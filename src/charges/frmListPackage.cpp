#include "charges/frmListPackage.h"

#include "charges/CellNumbers.h"
#include "components/Components.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/clsParameters.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
#include "shell/pricing.h"
#include "shell/settings.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace {

constexpr int kCode = 2, kRevenue = 3, kDescription = 4, kQty = 5, kAmount = 6, kLocation = 7, kFlag = 8;
constexpr quint32 kRed = 0xFF;
constexpr quint32 kWindowText = 0x80000008;
const QString kNotification = QStringLiteral("Notification");

// The two pictures of the selection: a tick for a selected item, a cross for one left out.
QPixmap selectionPicture(bool checked)
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(checked ? QColor(0, 128, 0) : QColor(200, 0, 0), 2));
    if (checked) {
        g.drawLine(2, 7, 6, 11);
        g.drawLine(6, 11, 12, 3);
    } else {
        g.drawLine(3, 3, 11, 11);
        g.drawLine(11, 3, 3, 11);
    }
    return p;
}

} // namespace

frmListPackage::frmListPackage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListPackage"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("frmListPackage { background: white; border: 1px solid #404040; }"));
    setFixedSize(twips(10740), twips(6675));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);

    lblPSI = new QLabel(QStringLiteral("CCU STATION PACKAGES"), this);
    lblPSI->setObjectName(QStringLiteral("lblPSI"));
    lblPSI->setFont(bold);
    lblPSI->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; padding-left: 6px; }"));
    setTwipsGeometry(*lblPSI, 0, 0, 10740, 420);
    for (int i = 0; i < 3; ++i) {
        imgLegend[i] = new QToolButton(this);
        imgLegend[i]->setObjectName(QStringLiteral("imgLegend_%1").arg(i));
        imgLegend[i]->setAutoRaise(true);
        connect(imgLegend[i], &QToolButton::clicked, this, &QDialog::reject);
    }
    imgLegend[0]->setText(QStringLiteral("X"));
    imgLegend[0]->setToolTip(QStringLiteral("Exit"));
    imgLegend[0]->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"));
    setTwipsGeometry(*imgLegend[0], 10320, 30, 360, 360);
    imgLegend[1]->setIcon(selectionPicture(true));
    imgLegend[2]->setIcon(selectionPicture(false));

    for (int i = 0; i < 4; ++i) {
        lblInfo[i] = new QLabel(this);
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        lblInfo[i]->setFont(bold);
    }
    lblInfo[0]->setText(QStringLiteral("LIST OF PACKAGES"));
    lblInfo[0]->setStyleSheet(QStringLiteral("QLabel { color: #0000FF; }"));
    lblInfo[0]->setAlignment(Qt::AlignCenter);
    setTwipsGeometry(*lblInfo[0], 120, 480, 3555, 300);
    setTwipsGeometry(*lblInfo[3], 3840, 480, 900, 300);
    setTwipsGeometry(*lblInfo[1], 4740, 480, 3900, 300);
    setTwipsGeometry(*lblInfo[2], 8640, 480, 1935, 300);
    lblInfo[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    mshflexPackage = new FlexGrid(this);
    mshflexPackage->setObjectName(QStringLiteral("mshflexPackage"));
    setTwipsGeometry(*mshflexPackage, 120, 840, 3555, 4095);
    mshflexPackageItems = new FlexGrid(this);
    mshflexPackageItems->setObjectName(QStringLiteral("mshflexPackageItems"));
    setTwipsGeometry(*mshflexPackageItems, 3840, 840, 6735, 5115);

    const char* messages[] = {"Click on the List of Packages to view the details.", "Selected Item", "Un-used Item",
                              "LEGEND:", "Guideline:"};
    for (int i = 0; i < 5; ++i) {
        lblMessage[i] = new QLabel(QString::fromLatin1(messages[i]), this);
        lblMessage[i]->setObjectName(QStringLiteral("lblMessage_%1").arg(i));
        lblMessage[i]->setWordWrap(true);
    }
    for (int i : {3, 4}) {
        lblMessage[i]->setFont(bold);
        lblMessage[i]->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    }
    setTwipsGeometry(*lblMessage[4], 120, 5040, 1200, 285);
    setTwipsGeometry(*lblMessage[0], 120, 5310, 3555, 480);
    setTwipsGeometry(*lblMessage[3], 120, 5850, 1000, 285);
    setTwipsGeometry(*imgLegend[1], 120, 6150, 300, 300);
    setTwipsGeometry(*lblMessage[1], 450, 6150, 1400, 300);
    setTwipsGeometry(*imgLegend[2], 1920, 6150, 300, 300);
    setTwipsGeometry(*lblMessage[2], 2250, 6150, 1400, 300);

    const char* captions[] = {"Close", "Accept "};
    for (int i = 0; i < 2; ++i) {
        cmdOption[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        cmdOption[i]->setAutoDefault(false);
        setTwipsGeometry(*cmdOption[i], i == 1 ? 7920 : 9300, 6060, 1275, 420);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { reportErrors([this, i] { cmdOption_Click(i); }); });
    }
    cmdOption[1]->setEnabled(false);
    // Every click lists the package's items afresh, the package already shown
    // included; a package made current by the keyboard lists them as a click
    // does. A press that moves the current row lists once, at its click.
    mshflexPackage->viewport()->installEventFilter(this);
    connect(mshflexPackage, &FlexGrid::Click, this, [this] {
        const bool clicked = std::exchange(packagePressed_, false);
        if (clicked || mshflexPackage->Row() != shownPackageRow_)
            reportErrors([this] { mshflexPackage_Click(); });
    });
    connect(mshflexPackage, &FlexGrid::EnterCell, this, [this] {
        if (!packagePressed_ && mshflexPackage->Row() != shownPackageRow_)
            reportErrors([this] { mshflexPackage_Click(); });
    });
    connect(mshflexPackageItems, &FlexGrid::Click, this, [this] { reportErrors([this] { mshflexPackageItems_Click(); }); });
    reportErrors([this] { Form_Load(); });
}

frmListPackage::~frmListPackage() = default;

bool frmListPackage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mshflexPackage->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        packagePressed_ = true;
    return QDialog::eventFilter(watched, event);
}

void frmListPackage::Form_Load()
{
    lblInfo[1]->clear();
    lblInfo[2]->clear();
    FlexGrid& list = *mshflexPackage;
    list.Clear();
    list.setCols(4);
    list.setRows(2);
    list.setColWidth(0, 0);
    list.setColWidth(1, 500);
    list.setColWidth(2, 2500);
    list.setColWidth(3, 0);
    list.setTextMatrix(0, 1, QStringLiteral("Code"));
    list.setTextMatrix(0, 2, QStringLiteral("Description"));
    db::Recordset rs = sharedConnection().open(QStringLiteral("STATION..sp_Get_AdmPackages 1"));
    int row = 0;
    {
        const QSignalBlocker quiet(list); // filling is no choice of the nurse's
        for (; !rs.eof(); rs.moveNext()) {
            ++row;
            list.setRows(row + 1);
            for (int c = 0; c < 3; ++c)
                list.setTextMatrix(row, c + 1, gridText(rs.field(c)));
        }
    }
    list.setEnabled(row > 0);
    mshflexPackageItems->setEnabled(false);
    LoadSettings();
}

void frmListPackage::mshflexPackage_Click()
{
    FlexGrid& list = *mshflexPackage;
    const int row = list.Row();
    if (!list.isEnabled() || row < 1)
        return;
    shownPackageRow_ = row;
    lblInfo[1]->clear();
    lblInfo[2]->clear();
    cmdOption[1]->setEnabled(true);
    list.setRedraw(false);
    LoadPackageItems(list.TextMatrix(row, 1));
    lblInfo[3]->setText(list.TextMatrix(row, 1));
    lblInfo[1]->setText(list.TextMatrix(row, 2));
    lblInfo[2]->setText(QStringLiteral("Gross: ") + list.TextMatrix(row, 3).trimmed());
    for (int r = 0; r < list.Rows(); ++r)
        for (int c = 1; c < list.Cols(); ++c)
            list.setCellForeColor(r, c, r == row ? kRed : kWindowText);
    list.setRedraw(true);
}

void frmListPackage::LoadPackageItems(const QString& code)
{
    FlexGrid& items = *mshflexPackageItems;
    items.Clear();
    items.setCols(9);
    items.setRows(2);
    const int widths[] = {0, Parameters.NoPackageItemExclude() ? 0 : 350, 600, 800, 3500, 400,
                          Parameters.HidePackageItemPrice() ? 0 : 800, 0, 0};
    for (int c = 0; c < 9; ++c)
        items.setColWidth(c, widths[c]);
    const char* headers[] = {"", "", "Code", "Revenue", "Description", "Qty", "Amt", "Location", ""};
    for (int c = 0; c < 9; ++c)
        items.setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    db::Recordset rs = sharedConnection().open(QStringLiteral("STATION..sp_Get_ADMPackage_Items ")
                                               + sql::quote(code.trimmed()) + QStringLiteral(",1"));
    int row = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++row;
        items.setRows(row + 1);
        for (int c = 0; c < 8; ++c)
            items.setTextMatrix(row, c + 1, gridText(rs.field(c)));
    }
    items.setEnabled(row > 0);
    cmdOption[1]->setEnabled(row > 0);
    items.setRedraw(false);
    for (int r = 1; r <= row; ++r) {
        if (HospitalSettings.AllowZeroOnHand && GetRevenueLocation(items.TextMatrix(r, kRevenue).trimmed())
            && GetDrugOnHand(Shell.RevenueLocationID, items.TextMatrix(r, kCode)) <= 0) {
            MsgBox(QStringLiteral("There is no stock left for ") + items.TextMatrix(r, kDescription)
                       + QStringLiteral(". The item will not be included in the request."),
                   vbCritical, kNotification);
            items.setTextMatrix(r, kFlag, QStringLiteral("2"));
        }
        items.setRowHeight(r, 280);
        setFlag(r, items.TextMatrix(r, kFlag).trimmed());
    }
    items.setRedraw(true);
}

void frmListPackage::setFlag(int row, const QString& flag)
{
    FlexGrid& items = *mshflexPackageItems;
    items.setTextMatrix(row, kFlag, flag);
    const int keepRow = items.Row(), keepCol = items.Col();
    const QSignalBlocker quiet(items);
    items.setRow(row);
    items.setCol(1);
    items.setCellPicture(flag == QLatin1String("1")   ? selectionPicture(true)
                         : flag == QLatin1String("2") ? selectionPicture(false)
                                                      : QPixmap());
    items.setRow(keepRow);
    items.setCol(keepCol);
}

void frmListPackage::mshflexPackageItems_Click()
{
    FlexGrid& items = *mshflexPackageItems;
    const int row = items.Row();
    if (Parameters.NoPackageItemExclude() || shownPackageRow_ < 0 || !items.isEnabled() || row < 1)
        return;
    const QString flag = items.TextMatrix(row, kFlag).trimmed() == QLatin1String("1") ? QStringLiteral("2")
                                                                                        : QStringLiteral("1");
    items.setRedraw(false);
    setFlag(row, flag);
    for (int c = 1; c < items.Cols(); ++c)
        items.setCellForeColor(row, c, flag == QLatin1String("1") ? kWindowText : kRed);
    items.setRedraw(true);
}

bool frmListPackage::NoItemSelected() const
{
    const FlexGrid& items = *mshflexPackageItems;
    int selected = items.Rows() - 1;
    for (int r = 1; r < items.Rows(); ++r)
        if (items.TextMatrix(r, kFlag).trimmed() == QLatin1String("2"))
            --selected;
    return selected <= 0;
}

bool frmListPackage::PackageAlreadyInGrid(const QString& code) const
{
    for (int r = 1; r < SourceGrid->Rows(); ++r)
        if (SourceGrid->TextMatrix(r, 15).trimmed() == code)
            return true;
    return false;
}

void frmListPackage::cmdOption_Click(int index)
{
    if (index == 0) {
        reject();
        return;
    }
    const FlexGrid& items = *mshflexPackageItems;
    FlexGrid& grid = *SourceGrid;
    const QString package = mshflexPackage->TextMatrix(mshflexPackage->Row(), 1).trimmed();
    const QString firstDept = grid.TextMatrix(1, 1).trimmed(), firstPackage = grid.TextMatrix(1, 15).trimmed();
    if (NoItemSelected()) {
        MsgBox(QStringLiteral("Please select package items."), vbCritical, kNotification);
        return;
    }
    if (Parameters.DontMixPackages() && !firstDept.isEmpty() && firstPackage.isEmpty()) {
        MsgBox(QStringLiteral("Please don't mix non-package and package items."), vbInformation, kNotification);
        return;
    }
    if (PackageAlreadyInGrid(package)) {
        MsgBox(QStringLiteral("Package was previously added to the list of charges."), vbInformation, kNotification);
        return;
    }
    if (Parameters.DontMixPackages() && !firstPackage.isEmpty()) {
        MsgBox(QStringLiteral("Please don't mix two or more packages in a single chargeslip."), vbInformation,
               kNotification);
        return;
    }
    // A unit price needs a quantity to divide by.
    for (int r = 1; r < items.Rows(); ++r) {
        if (items.TextMatrix(r, kFlag).trimmed() == QLatin1String("1") && cellNumber(items.TextMatrix(r, kQty)) <= 0) {
            MsgBox(QStringLiteral("The quantity of ") + items.TextMatrix(r, kDescription).trimmed()
                       + QStringLiteral(" in this package is not a number above zero. Please have the package corrected."),
                   vbInformation, kNotification);
            return;
        }
    }
    for (int r = 1; r < items.Rows(); ++r) {
        if (items.TextMatrix(r, kFlag).trimmed() != QLatin1String("1"))
            continue;
        int target = 1;
        if (!grid.TextMatrix(1, 1).trimmed().isEmpty()) {
            grid.setRows(grid.Rows() + 1);
            target = grid.Rows() - 1;
        }
        const QString unitPrice =
            plainNumber(cellNumber(items.TextMatrix(r, kAmount)) / cellNumber(items.TextMatrix(r, kQty)));
        const QString values[16] = {QString::number(grid.Rows() - 1),
                                    items.TextMatrix(r, kRevenue).trimmed(),
                                    items.TextMatrix(r, kCode).trimmed(),
                                    items.TextMatrix(r, kDescription).trimmed(),
                                    items.TextMatrix(r, kQty).trimmed(),
                                    unitPrice,
                                    lineAmountText(cellNumber(items.TextMatrix(r, kAmount))),
                                    items.TextMatrix(r, kLocation).trimmed(),
                                    QString(),
                                    QString(),
                                    unitPrice,
                                    QString(),
                                    QString(),
                                    QString(),
                                    QString(),
                                    package};
        for (int c = 0; c < 16; ++c)
            grid.setTextMatrix(target, c, values[c]);
    }
    accept();
}
