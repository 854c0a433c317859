#include "charges/frmCdfViewing.h"

#include "controls/DialogRules.h"
#include "controls/Twips.h"
#include "db/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

frmCdfViewing::frmCdfViewing(const CdfFigures& figures, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCdfViewing"));
    keepDialogEscape(*this); // Escape is its Close button.
    setWindowTitle(QStringLiteral("CDF"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("frmCdfViewing { background: #FAFFFF; }"));
    setFixedSize(twips(5400), twips(3720));

    lblTitle = new QLabel(QStringLiteral("CDF Details"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("QLabel { background: #008080; color: white; padding-left: 6px; }"));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(12);
    title.setBold(true);
    lblTitle->setFont(title);
    setTwipsGeometry(*lblTitle, 0, 0, 5400, 480);

    struct Row {
        QLineEdit** box;
        const char* name;
        const char* label;
        double value;
    };
    const Row rows[] = {{&txtHospBill, "txtHospBill", "Hospital Bill :", figures.HospBill},
                        {&txtTotalCDF, "txtTotalCDF", "Total CDF :", figures.TotalCDF},
                        {&txtPaidCDF, "txtPaidCDF", "Utilized CDF :", figures.PaidCDF},
                        {&txtCDFBalance, "txtCDFBalance", "CDF Balance :", figures.CDFBalance},
                        {&txtNetHospBill, "txtNetHospBill", "Net Hospital Bill After CDF :", figures.NetHospBill}};
    int top = 660;
    for (const Row& r : rows) {
        auto* label = new QLabel(QString::fromLatin1(r.label), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTwipsGeometry(*label, 120, top, 2700, 315);
        *r.box = new QLineEdit(amountText(r.value), this);
        (*r.box)->setObjectName(QString::fromLatin1(r.name));
        (*r.box)->setReadOnly(true);
        (*r.box)->setAlignment(Qt::AlignRight);
        setTwipsGeometry(**r.box, 2940, top, 2220, 315);
        top += 420;
    }
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    setTwipsGeometry(*cmdClose, 3960, 3000, 1200, 420);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmCdfViewing::~frmCdfViewing() = default;

QString frmCdfViewing::amountText(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString text = db::text::fixedDecimal(value, 2, locale);
    return text.startsWith(locale.negativeSign()) ? QStringLiteral("(") + text.mid(locale.negativeSign().size())
                                                        + QStringLiteral(")")
                                                  : text;
}
