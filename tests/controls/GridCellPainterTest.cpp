// A grid's plain text cell, painted without the style's general item layout,
// looks pixel for pixel as the style paints it, whatever its colours, state,
// alignment and font; cells it cannot paint so are left to the style.
#include "controls/GridCellPainter.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// Paints the option onto a white image 20 pixels wider and taller than the cell, either through
// the style's CE_ItemViewItem or through paintTextCell. With the default rect at (10,10), 120 by
// 20, the 140 by 40 image leaves 10 pixels free on every side, so anything painted outside the
// cell is compared too.
QImage painted(const QStyleOptionViewItem& option, bool byStyle)
{
    QImage image(option.rect.width() + 20, option.rect.height() + 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    if (byStyle)
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &option, &p, nullptr);
    else
        paintTextCell(p, option);
    return image;
}

// Builds the baseline cell that each case changes. It is enabled and active, left aligned and
// vertically centred, unelided and left to right, and uses the grid's font from gridCellFont and
// the application palette, so the style and paintTextCell start from the same options.
QStyleOptionViewItem cell(const QString& text, QRect rect = QRect(10, 10, 120, 20))
{
    QStyleOptionViewItem o;
    o.rect = rect;
    o.text = text;
    // The cell has display text only, with no decoration or check indicator; the second test
    // checks that adding either makes isPlainTextCell refuse the cell.
    o.features = QStyleOptionViewItem::HasDisplay;
    o.state = QStyle::State_Enabled | QStyle::State_Active;
    o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    o.textElideMode = Qt::ElideNone;
    o.font = gridCellFont(QApplication::font());
    o.palette = QApplication::palette();
    o.direction = Qt::LeftToRight;
    return o;
}

TEST(GridCellPainter, PaintsAPlainTextCellAsTheStyleDoes)
{
    struct Case {
        const char* name;
        std::function<void(QStyleOptionViewItem&)> set;
    };
    const Case cases[] = {
        {"plain", [](auto&) {}},
        {"right aligned number", [](auto& o) { o.text = "1,250.50"; o.displayAlignment = Qt::AlignRight | Qt::AlignVCenter; }},
        {"centred", [](auto& o) { o.displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter; }},
        {"top of a tall cell", [](auto& o) { o.rect.setHeight(45); o.displayAlignment = Qt::AlignLeft | Qt::AlignTop; }},
        {"bottom of a tall cell", [](auto& o) { o.rect.setHeight(45); o.displayAlignment = Qt::AlignLeft | Qt::AlignBottom; }},
        {"wider than its cell", [](auto& o) { o.text = "DELA CRUZ, MARIA CONCEPCION ESPERANZA DE LOS SANTOS"; }},
        {"coloured", [](auto& o) { o.backgroundBrush = QColor(0xFE, 0xE2, 0xC5); o.palette.setColor(QPalette::Text, Qt::red); }},
        {"selected", [](auto& o) { o.state |= QStyle::State_Selected; }},
        {"selected in an inactive window", [](auto& o) { o.state = (o.state | QStyle::State_Selected) & ~QStyle::State_Active; }},
        {"disabled", [](auto& o) { o.state &= ~QStyle::State_Enabled; }},
        {"bold", [](auto& o) { o.font.setBold(true); }},
        {"accented", [](auto& o) { o.text = QStringLiteral("PEÑA, JOSÉ"); }},
        {"right to left", [](auto& o) { o.direction = Qt::RightToLeft; }},
        {"empty on a colour", [](auto& o) { o.text.clear(); o.backgroundBrush = QColor(Qt::blue); }},
    };
    for (const Case& c : cases) {
        QStyleOptionViewItem o = cell(QStringLiteral("12/11/2026 11:50 PM"));
        c.set(o);
        // Asserting first stops the test, naming the case, if a change turns the cell into one
        // paintTextCell does not take, since comparing its painting would then prove nothing.
        ASSERT_TRUE(isPlainTextCell(o)) << c.name;
        // QImage equality compares every pixel, so one pixel that differs through alignment,
        // colour, selection or font fails the case.
        EXPECT_EQ(painted(o, false), painted(o, true)) << c.name;
    }
}

TEST(GridCellPainter, LeavesToTheStyleWhatItDoesNotLayOut)
{
    struct Case {
        const char* name;
        std::function<void(QStyleOptionViewItem&)> set;
    };
    const Case cases[] = {
        {"a picture", [](auto& o) { o.features |= QStyleOptionViewItem::HasDecoration; }},
        {"a check box", [](auto& o) { o.features |= QStyleOptionViewItem::HasCheckIndicator; }},
        {"wrapped text", [](auto& o) { o.features |= QStyleOptionViewItem::WrapText; }},
        {"two lines", [](auto& o) { o.text = "FIRST\nSECOND"; }},
        {"a line separator", [](auto& o) { o.text = QStringLiteral("FIRST") + QChar::LineSeparator + "SECOND"; }},
        {"the focus frame", [](auto& o) { o.state |= QStyle::State_HasFocus; }},
        {"elided text", [](auto& o) { o.textElideMode = Qt::ElideRight; }},
    };
    // Each case adds one thing to an otherwise plain single-line cell, and isPlainTextCell must
    // refuse it; both a newline and a Unicode line separator count as a second line.
    for (const Case& c : cases) {
        QStyleOptionViewItem o = cell(QStringLiteral("CRUZ, JUAN"));
        c.set(o);
        EXPECT_FALSE(isPlainTextCell(o)) << c.name;
    }
}

} // namespace
