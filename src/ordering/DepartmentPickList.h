#pragma once
// What the seven department pick lists share: a window holding its
// department's catalogue as a check-box list, a hidden box with the "Other
// Departments" entry that opened it, and a Close button. The windows live
// hidden while the workspace is open, so their ticks last from one opening to
// the next; the workspace refills their lists when it starts its request tab
// afresh.
//
// A tick orders the examination (pending and repeat questions, the remarks
// dialog, the price at the patient's rate class, a row of the orders grid);
// an untick takes its row out again. Close gives the "Other Departments"
// entry back unticked and hides the window.
#include <QDialog>

class CheckList;
class QLineEdit;
class QPushButton;
class SendRequestsPage;

class DepartmentPickList : public QDialog {
    Q_OBJECT
public:
    // How an examination of the department is priced.
    enum class Pricing {
        RateClass,  // at the admission's price class, or rateF of its catalogue for rate class "F"
        PriceClass, // at the admission's price class, or at "F" for rate class "F"
        None,       // not priced
    };
    struct Names {
        const char* window;     // "frmCTfile"
        const char* caption;    // "CT Scan Examinations"
        const char* department; // "CT"
        const char* catalogue;  // "STATION..CTExams"
        const char* list;       // "lstListCT"
        const char* departmentBox;
        const char* closeButton;
        bool closeBox = false; // a close box in the title bar
        Pricing pricing = Pricing::RateClass;
        // Names its department to the remarks dialog on every click, before
        // the checks, rather than just before the dialog.
        bool namesDepartmentFirst = false;
    };

    const QString& department() const { return department_; }
    const QString& catalogue() const { return catalogue_; }
    CheckList* list() const { return list_; }
    QLineEdit* departmentBox() const { return departmentBox_; }

    // A tick or untick of the entry at `index`.
    void list_Click(int index);
    // The "Other Departments" entry of the department box goes back
    // unticked, and the window is hidden (never unloaded).
    void cmdClose_Click();
    // Esc and the title bar's close box do what Close does.
    void reject() override;

protected:
    DepartmentPickList(const Names& names, QWidget* parent);

    QPushButton* closeButton() const { return closeButton_; }

private:
    enum class TickOutcome { Ordered, Refused, AlreadyOrdered };
    SendRequestsPage* page() const;
    TickOutcome orderClickedEntry(SendRequestsPage& page);
    QString priceOf(SendRequestsPage& page, const QString& code) const;
    bool IsEntryInOrders() const;
    void RemoveOrderRow();

    QString department_;
    QString catalogue_;
    Pricing pricing_;
    bool namesDepartmentFirst_;
    CheckList* list_ = nullptr;
    QLineEdit* departmentBox_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QString clickedEntry_; // the full text of the entry last clicked
    bool inOrders_ = false;
};
