#pragma once
// The look the station-queue windows share: a borderless dialog over a
// background picture, a title band with the title, the patient picture and
// label and the "Exit" picture, label-buttons lying on pictures that light up
// under the mouse, and (for two of them) a two-tab control with the queue list
// on tab 0 and the entry of the picked patient on tab 1.
#include <QDateTime>
#include <QDialog>
#include <functional>
#include <initializer_list>

namespace db {
class Recordset;
}

class FlexGrid;
class ImageList;
class QLabel;
class QTabWidget;

class QueueWindow : public QDialog {
    Q_OBJECT
public:
    // The pictures of ImageList1, numbered from 1.
    enum Picture { Unchecked = 1, Checked, Crossed, Blue, Yellow, Pending, Lt };

    QLabel* lblInfo = nullptr;
    QLabel* imgPatient = nullptr;
    QLabel* lblPatient = nullptr;   // null in a window without one
    QLabel* imgLegend[2] = {};      // [1]: the "Exit" picture
    QLabel* imgOption[2] = {};
    QLabel* lblExit[2] = {};
    QTabWidget* tabDcr = nullptr;   // null in a window without tabs
    ImageList* ImageList1 = nullptr;

    // The ImageList1 picture an option picture shows now.
    int optionPicture(int index) const;
    // The mouse moves over label-button `index`: it is lit, every other one unlit.
    void lblExit_MouseMove(int index);
    // A click on label-button `index`.
    virtual void lblExit_Click(int index) = 0;

protected:
    // `withTabs` builds tabDcr under the band with the two captions.
    QueueWindow(const char* name, const QString& title, int widthTwips, int heightTwips, bool withTabs,
                const QString& listTab, const QString& entryTab, bool withPatientLabel, QWidget* parent);

    // A label-button lying on its picture, inside `parent`.
    void addOption(int index, QWidget* parent, const QString& caption, int left, int top, int width, int height);
    void setOptionPicture(int index, int picture);
    // The grid of the queue, read-only and picked by a double-click.
    FlexGrid* makeQueueGrid(QWidget* parent, const char* name, int left, int top, int width, int height);

    void showPatient(const QString& name);
    void hidePatient();
    // Tab 0 with tab 1 disabled, or tab 1 enabled and selected, without
    // running the going-back handler.
    void showList();
    void showEntry();
    // The user went back to the list tab.
    virtual void backToList() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool switchingTabs_ = false;
};

// Loads a queue: the grid cleared to 2 rows with one column per width (in
// twips, column 0 first), bound to the rows `open` reads, its stamp columns
// re-formatted and `decorate` run, all with its redraw off, switched on once.
void loadQueueGrid(FlexGrid& grid, std::initializer_list<int> widths, const std::function<db::Recordset()>& open,
                   std::initializer_list<int> stampColumns, const std::function<void()>& decorate = {});
// A queue's date-time column rewritten "MM/dd/yyyy hh:mm:ss AM/PM" in every
// data row (an empty cell stays empty).
void formatQueueStamps(FlexGrid& grid, std::initializer_list<int> columns);
// Binds the grid to a queue's rows; an empty queue leaves one blank row and
// disables the grid. True when the queue held rows.
bool bindQueue(FlexGrid& grid, const db::Recordset& rows);
// "MM/DD/YYYY" and "hh:mm:ss AM/PM" of a grid's date-time text ("" when none).
QString queueDate(const QString& stamp);
QString queueTime(const QString& stamp);
QDateTime queueStamp(const QString& text);
