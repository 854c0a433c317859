#include "shell/frmSplash.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "shell/globals.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
constexpr int LetterLeft = 1500;
constexpr int LetterStep = 480;
} // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setModal(true);
    setFixedSize(twips(6360), twips(3495));
    setAttribute(Qt::WA_ShowWithoutActivating, false);

    QFont family(QStringLiteral("Times New Roman"));
    family.setItalic(true);
    family.setPixelSize(twips(360));
    const QString familyName = QStringLiteral("Quorvix");
    for (int i = 0; i < 7; ++i) {
        lblFamily[i] = new QLabel(familyName.mid(i, 1), this);
        lblFamily[i]->setObjectName(QStringLiteral("lblFamily_%1").arg(i));
        lblFamily[i]->setFont(family);
        lblFamily[i]->setGeometry(twips(LetterLeft + 60 + i * 240), twips(420), twips(300), twips(420));
    }
    lblRegistered = new QLabel(QStringLiteral("\u00AE"), this);
    lblRegistered->setObjectName(QStringLiteral("lblRegistered"));
    lblRegistered->setGeometry(twips(LetterLeft + 60 + 7 * 240), twips(360), twips(240), twips(300));

    QFont name(QStringLiteral("Arial"));
    name.setBold(true);
    name.setPixelSize(twips(660));
    const QString letters = QStringLiteral("NURSECCUU");
    for (int i = 0; i < NameLetters; ++i) {
        lblName[i] = new QLabel(letters.mid(i, 1), this);
        lblName[i]->setObjectName(QStringLiteral("lblName_%1").arg(i));
        lblName[i]->setFont(name);
        lblName[i]->setGeometry(twips(LetterLeft - 900 + i * LetterStep), twips(960), twips(540), twips(840));
        setForeColor(*lblName[i], i >= 5 ? 0x000000C0 : 0x00400000);
    }
    lblName[NameLetters - 1]->hide();
    lblTrademark = new QLabel(QStringLiteral("\u2122"), this);
    lblTrademark->setObjectName(QStringLiteral("lblTrademark"));
    lblTrademark->setGeometry(twips(LetterLeft - 900 + 8 * LetterStep), twips(960), twips(300), twips(300));

    lblForWindows = new QLabel(QStringLiteral("For Windows"), this);
    lblForWindows->setObjectName(QStringLiteral("lblForWindows"));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(twips(240));
    small.setBold(true);
    lblForWindows->setFont(small);
    lblForWindows->setGeometry(twips(LetterLeft + 1200), twips(1920), twips(2400), twips(360));

    if (Shell.SiteCode.trimmed().toUpper() == QLatin1String("ZQK")) {
        // The stroke unit's four letters in place of the three of the CCU.
        lblTrademark->hide();
        lblName[5]->setText(QStringLiteral("A"));
        lblName[6]->setText(QStringLiteral("c"));
        lblName[7]->setText(QStringLiteral("S"));
        lblName[8]->show();
        for (int i : {7, 8})
            lblName[i]->move(lblName[i]->x() - twips(100), lblName[i]->y());
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        accept();
    });
    Timer1->start();
}

QString frmSplash::shownName() const
{
    QString s;
    for (QLabel* l : lblName)
        if (!l->isHidden())
            s += l->text();
    return s;
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xF4, 0xF7, 0xFB));
    g.setColorAt(1, QColor(0xC9, 0xD6, 0xE8));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(0x36, 0x59, 0x83), 2));
    p.drawRect(rect().adjusted(1, 1, -2, -2));

    // The logo: a heart with a pulse line across it.
    const QRectF box(twips(240), twips(300), twips(900), twips(800));
    QPainterPath heart;
    heart.moveTo(box.center().x(), box.bottom());
    heart.cubicTo(box.left() - box.width() * 0.1, box.top() + box.height() * 0.55, box.left() + box.width() * 0.1,
                  box.top() - box.height() * 0.1, box.center().x(), box.top() + box.height() * 0.28);
    heart.cubicTo(box.right() - box.width() * 0.1, box.top() - box.height() * 0.1, box.right() + box.width() * 0.1,
                  box.top() + box.height() * 0.55, box.center().x(), box.bottom());
    p.fillPath(heart, QColor(0xC0, 0x20, 0x30));
    p.setPen(QPen(Qt::white, 2));
    const double y = box.center().y();
    const double x = box.left() + box.width() * 0.15, w = box.width() * 0.7;
    p.drawPolyline(QPolygonF({QPointF(x, y), QPointF(x + w * 0.3, y), QPointF(x + w * 0.4, y - box.height() * 0.25),
                              QPointF(x + w * 0.5, y + box.height() * 0.2), QPointF(x + w * 0.6, y),
                              QPointF(x + w, y)}));
}
