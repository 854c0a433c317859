#pragma once
// The list box with a check box in front of every entry, its entries kept
// sorted by their whole text. Catalogue entries carry codes beyond the visible
// width, so the list never scrolls sideways.
//
// The list speaks only when the nurse changes a tick (a click on the box, the
// space bar): moving the current entry with the mouse or the arrow keys says
// nothing, so arrowing through a list can never order or withdraw anything.
// An entry ticked with the mouse becomes the current entry, as one ticked
// with the space bar is.
#include <QListWidget>

class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent = nullptr);

    // Adds unticked entries in their sorted places.
    void addEntries(const QStringList& texts);
    void addEntry(const QString& text) { addEntries({text}); }
    bool isTicked(int index) const;

signals:
    // The entry at `index` was ticked or unticked.
    void TickChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Unticks an entry the way the lists always have: the entry at `index` is
// taken out and its text added again, so the sorted list shows it unticked at
// its place. When `index` no longer holds `text`, the entry of that text is
// the one taken out; the text is never listed twice.
void putBackUnticked(QListWidget& list, int index, const QString& text);
