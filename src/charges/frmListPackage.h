#pragma once
// The admission packages: the nurse picks a package, leaves out the items not
// wanted, and Accept copies the chosen items into the Post Charges entry grid
// as lines carrying the package's code.
#include <QDialog>

class FlexGrid;
class QLabel;
class QPushButton;
class QToolButton;

class frmListPackage : public QDialog {
    Q_OBJECT
public:
    explicit frmListPackage(QWidget* parent = nullptr);
    ~frmListPackage() override;

    FlexGrid* SourceGrid = nullptr;  // the entry grid that receives the lines
    FlexGrid* PackageGrid = nullptr; // kept for the caller, not used here

    QLabel* lblPSI = nullptr;
    QLabel* lblInfo[4] = {};
    QLabel* lblMessage[5] = {};
    FlexGrid* mshflexPackage = nullptr;
    FlexGrid* mshflexPackageItems = nullptr;
    QPushButton* cmdOption[2] = {}; // "Close", "Accept "
    QToolButton* imgLegend[3] = {}; // the exit picture and the two legend pictures

    void Form_Load();
    void mshflexPackage_Click();
    void LoadPackageItems(const QString& code);
    void mshflexPackageItems_Click();
    void cmdOption_Click(int index);
    bool NoItemSelected() const;
    bool PackageAlreadyInGrid(const QString& code) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFlag(int row, const QString& flag);
    int shownPackageRow_ = -1;
    bool packagePressed_ = false; // a mouse press on the package list, until its click
};
