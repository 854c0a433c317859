#pragma once
// The request grid: the nurse requests examinations of one department by
// code or by the first letters of a name, line by line; each code is looked
// up, priced, checked and sent through the remarks dialog. "&Accept" copies
// the lines into the workspace's orders grid; the window writes nothing to
// the database.
#include <QDialog>
#include <QHash>

class FlexGrid;
class LineEntryGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SendRequestsPage;

class frmRequest : public QDialog {
    Q_OBJECT
public:
    // Loads the window; Workspace.StatBypassActive is read here, once.
    explicit frmRequest(SendRequestsPage& page, QWidget* parent = nullptr);
    ~frmRequest() override;

    QString Department() const { return mvarDepartment; }
    void setDepartment(const QString& department) { mvarDepartment = department; }

    QFrame* fraReq = nullptr;
    FlexGrid* mshflexEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QGroupBox* fraMessage = nullptr;
    QLabel* lblMessage = nullptr;
    QLineEdit* txtDept = nullptr; // hidden
    QPushButton* cmdOption[3] = {}; // "&Accept", "&Exit", "&Delete"
    FlexGrid* mshflexProfileList = nullptr; // hidden
    LineEntryGrid* entry = nullptr;

    void Form_Activate();
    void cmdOption_Click(int index);
    void CopyProfileRows();

    // The Enter rules; False ends the engine's handling.
    bool enterRule(int col);
    bool IsDuplicateInGrid(const QString& code) const;
    bool IsInOrdersList(const QString& code) const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void lockQuantity(bool locked);
    bool codeRule();
    bool quantityRule();
    void askRemarks(int row, const QString& dept, const QString& code);
    void emptyLine(int row);
    void renumber();
    void accept_();
    void deleteLine();

    SendRequestsPage& page_;
    QString mvarDepartment;
    // The rate each code was priced at: a new quantity is priced from it,
    // never from the amount before.
    QHash<QString, double> rates_;
};
