#include "controls/CheckList.h"

namespace {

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
    // The entries change only by removal and addition, so a changed item is a
    // changed tick.
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { emit TickChanged(row(item)); });
}

void CheckList::addEntries(const QStringList& texts)
{
    // Sorted once at the end rather than searched into place one by one.
    setSortingEnabled(false);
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
