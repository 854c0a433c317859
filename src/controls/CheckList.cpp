#include "controls/CheckList.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Paints an entry with only as much of its text as can come into view, and
// keeps the picture of what shows. The entries are far wider than the list
// (codes beyond its edge), every paint of an entry lays its text out three
// times over, and the catalogues' lists show the same entries at every
// opening of a patient: an entry already painted in the same look is copied.
class VisibleTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const auto* list = qobject_cast<const QAbstractItemView*>(widget);
        if (!list || opt.textElideMode != Qt::ElideNone || (opt.features & QStyleOptionViewItem::WrapText)) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        const int shown = std::min(list->viewport()->width() - opt.rect.left(), opt.rect.width());
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                                 : QPalette::Inactive;
        const QBrush base = opt.palette.brush(group, QPalette::Base);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        if (shown <= 0 || opt.rect.height() <= 0 || !opt.icon.isNull() || opt.backgroundBrush.style() != Qt::NoBrush
            || base.style() != Qt::SolidPattern) {
            opt.text = visiblePart(opt.text, opt.font, shown);
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        // The whole text and the width on show settle the part that shows.
        const QString key = pictureKey(opt, *style, group, shown, ratio);
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            opt.text = visiblePart(opt.text, opt.font, shown);
            // Drawn over the list's own background, as it is on the list.
            picture = QPixmap(QSize(shown, opt.rect.height()) * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(base.color());
            QPainter p(&picture);
            QStyleOptionViewItem at = opt;
            at.rect.moveTopLeft(QPoint(0, 0));
            style->drawControl(QStyle::CE_ItemViewItem, &at, &p, widget);
            p.end();
            QPixmapCache::insert(key, picture);
        }
        painter->drawPixmap(opt.rect.topLeft(), picture);
    }

private:
    // The text up to well past `room` pixels from its start: the characters
    // beyond it can never show, and those just past the edge stay, so that
    // kerning and joined letters at the edge come out as with the whole text.
    static QString visiblePart(const QString& text, const QFont& font, int room)
    {
        const QFontMetricsF metrics(font);
        const qreal limit = qMax(room, 0) + 2 * metrics.maxWidth();
        qreal x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            x += metrics.horizontalAdvance(text.at(i));
            if (x > limit) {
                qsizetype end = i + 2; // the next character's shape may depend on this one
                if (end < text.size() && text.at(end).isLowSurrogate())
                    ++end;
                return end < text.size() ? text.left(end) : text;
            }
        }
        return text;
    }

    // Everything the entry's picture depends on: the style, the text and its
    // font, the colours of the entry's state, the tick, the size on show.
    QString pictureKey(const QStyleOptionViewItem& opt, const QStyle& style, QPalette::ColorGroup group, int shown,
                       qreal ratio) const
    {
        QString key = QStringLiteral("CheckList/%1/%2/%3/%4/%5/%6/%7/%8/%9")
                          .arg(quintptr(&style), 0, 16)
                          .arg(int(opt.state))
                          .arg(int(opt.checkState))
                          .arg(int(opt.features))
                          .arg(opt.rect.width())
                          .arg(opt.rect.height())
                          .arg(shown)
                          .arg(ratio)
                          .arg(int(opt.displayAlignment));
        key += QLatin1Char('/') + style.name() + QLatin1Char('/') + QString::number(int(opt.direction)) + QLatin1Char('/')
               + QString::number(int(opt.viewItemPosition)) + QLatin1Char('/') + opt.font.key();
        // The list's entries share one palette: its colours are spelled out
        // once for all of them.
        if (opt.palette.cacheKey() != colourKey_ || group != colourGroup_) {
            colourKey_ = opt.palette.cacheKey();
            colourGroup_ = group;
            colours_.clear();
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                colours_ += QLatin1Char('/')
                            + QString::number(opt.palette.color(group, QPalette::ColorRole(role)).rgba(), 16);
        }
        return key + colours_ + QLatin1Char('|') + opt.text;
    }

    mutable qint64 colourKey_ = 0;
    mutable QPalette::ColorGroup colourGroup_ = QPalette::NColorGroups;
    mutable QString colours_;
};

constexpr Qt::ItemFlags kEntryFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;

QListWidgetItem* uncheckedEntry(const QString& text, Qt::ItemFlags flags = kEntryFlags)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(flags);
    item->setCheckState(Qt::Unchecked);
    return item;
}

} // namespace

CheckList::CheckList(QWidget* parent) : QListWidget(parent)
{
    setSortingEnabled(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone); // cut at the edge, as the codes beyond it are meant to be
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true); // thousands of entries lay out at once
    setItemDelegate(new VisibleTextDelegate(this));
    // The entries change only by removal and addition, so a changed item is a
    // changed tick.
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { emit TickChanged(row(item)); });
}

void CheckList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    // A press on an entry's box goes to the box alone and leaves the current
    // entry where it was: the entry is made current here.
    if (event->button() == Qt::LeftButton)
        if (QListWidgetItem* entry = itemAt(event->position().toPoint()); entry && entry != currentItem())
            setCurrentItem(entry);
}

void CheckList::addEntries(const QStringList& texts)
{
    // Sorted once at the end rather than searched into place one by one;
    // into an empty list they go in sorted already, by the list's own order
    // (the texts compared case by case), without its sort over the items.
    setSortingEnabled(false);
    if (count() == 0) {
        QStringList sorted = texts;
        std::stable_sort(sorted.begin(), sorted.end());
        for (const QString& text : sorted)
            addItem(uncheckedEntry(text));
        setSortingEnabled(true);
        return;
    }
    for (const QString& text : texts)
        addItem(uncheckedEntry(text));
    setSortingEnabled(true);
    sortItems();
}

bool CheckList::isTicked(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry && entry->checkState() == Qt::Checked;
}

void putBackUnticked(QListWidget& list, int index, const QString& text)
{
    if (!list.item(index) || list.item(index)->text() != text) {
        const QList<QListWidgetItem*> same = list.findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        index = same.isEmpty() ? -1 : list.row(same.first());
    }
    Qt::ItemFlags flags = kEntryFlags;
    if (QListWidgetItem* old = index >= 0 ? list.takeItem(index) : nullptr) {
        flags = old->flags();
        delete old;
    }
    list.addItem(uncheckedEntry(text, flags));
    list.sortItems();
    list.viewport()->update();
}
