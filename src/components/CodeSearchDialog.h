#pragma once
// The pick list of the code search components: a search box over a list of
// entries. Typing narrows the list to the entries that hold every word typed
// (in any order and any column), the arrow keys move through it without
// leaving the box, Enter (or a double-click) picks the current entry, Esc
// gives up.
#include <QDialog>
#include <QStringList>
#include <vector>

class QLineEdit;
class QTableWidget;

class CodeSearchDialog : public QDialog {
    Q_OBJECT
public:
    CodeSearchDialog(const QString& caption, const QStringList& headings, std::vector<QStringList> entries,
                     const QString& searchText, QWidget* parent = nullptr);

    // Index into the entries given of the entry picked; -1 when none was.
    int picked() const { return picked_; }

    QLineEdit* txtSearch = nullptr;
    QTableWidget* lstEntries = nullptr;

    void pickCurrent(); // Enter: the highlighted entry, when there is one

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter(const QString& text);
    std::vector<QStringList> entries_;
    std::vector<int> shown_; // entries in list order
    int picked_ = -1;
};
