#include "controls/GridCellPainter.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

QFont gridCellFont(QFont font)
{
    // Kerning and ligatures are the font's cosmetics in Latin script; laying
    // out every cell's text through them costs more than drawing it. Scripts
    // that need shaping are shaped whatever this says.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

bool isPlainTextCell(const QStyleOptionViewItem& option)
{
    constexpr auto extras = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                            | QStyleOptionViewItem::WrapText;
    return !(option.features & extras) && !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing))
           && option.textElideMode == Qt::ElideNone && !option.text.contains(QLatin1Char('\n'))
           && !option.text.contains(QChar::LineSeparator);
}

void paintTextCell(QPainter& painter, const QStyleOptionViewItem& option)
{
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    painter.save();
    painter.setClipRect(option.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, widget);
    if (!option.text.isEmpty()) {
        QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter.setPen(option.palette.color(
            group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // The text's place as the style gives it: inside the focus frame's
        // margin, one line as wide as the cell, set vertically by the cell's
        // alignment.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(option.direction);
        textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
        QTextLayout layout(option.text, option.font);
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        const QRect placed = QStyle::alignedRect(Qt::LeftToRight, option.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
        layout.draw(&painter, QPointF(textRect.x(), placed.top()));
    }
    painter.restore();
}
