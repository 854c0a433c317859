#pragma once
// What the pharmacy and the central-supply request entries share: the band,
// the line grid with its floating editor, the quantity, remarks and STAT
// entries, pricing, the delete, close and save buttons and the request form.
// Where the two differ the window's RequestPolicy says so.
#include "pharmacy/RequestForm.h"
#include "shell/PatientStay.h"

#include <QDialog>
#include <optional>
#include <vector>

class FlexGrid;
class LineEntryGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

struct RequestPolicy {
    QString revenue;        // "PH" or "CS"
    QString location;       // the inventory location: "20" or "21"
    QString caption;
    QString bandText;
    QString department;     // in the cleared message: "Pharmacy", "Central Supply"
    QString emptyMessage;   // the save of an empty grid
    bool dosageRequired = true;
    int statCol = 9;
    int unitPriceCol = 8;
    int genericCol = 7;     // -1: no generic-name lines
    QString statInvalid;    // the STAT entry's refusal
    QString accessRetry;    // the question after a refused access code
    QString saveError;      // before the error text of a failed save
    int saveErrorButtons = 0;
    QString saveErrorTitle; // empty: the application's title
    bool formErrorAsWarning = false; // the request form's failure: "Warning" box, else the standard box
    QString formCaption;
};

class RequestEntryWindow : public QDialog {
    Q_OBJECT
public:
    ~RequestEntryWindow() override;

    QFrame* Shape1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    FlexGrid* mshflexEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdMedOption[3] = {}; // save, close, delete
    LineEntryGrid* entry = nullptr;

    const RequestPolicy& policy() const { return policy_; }
    // The stay the window was opened for: every gate, price and save is its.
    const PatientStay& stay() const { return stay_; }
    // True while the window was opened under a supervisor's STAT by-pass: only
    // its save writes the by-pass notes.
    bool underBypass() const { return bypass_; }

    void cmdMedOption_Click(int index);
    // True when the lines were saved (the window then closes).
    bool save();
    void closeWindow();
    void deleteLine();

    bool Check_Code(const QString& code) const;
    // Clears (or removes) the current line and puts the editor on the code
    // cell of the last line.
    void DeleteRow();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    RequestEntryWindow(RequestPolicy policy, const PatientStay& stay, QWidget* parent);
    // The grid cleared and shaped (format, widths by column, the STAT
    // header), a line complete when the given cells are filled; then the
    // editor goes to the first code cell. The columns and locks are set before.
    void startGrid(const QString& format, const std::vector<int>& widths, std::vector<int> completeCols);
    bool amountShown() const;

    // The quantity and STAT entries of both windows; False ends the key.
    bool enterQuantity(const QString& text);
    bool enterStat(const QString& text);
    // Quantity and amount together: amount = quantity x unit price.
    void writeQuantity(int row, const QString& quantity);
    // The unit price of the item just found (the drug component's current
    // item): the company price where the account and the hospital call for
    // it and the item has one, else its selling price.
    double unitPrice(const QString& code);
    // The stock of the line's own item; none on a generic-name line.
    std::optional<double> lineStock(int row);
    // The item look-up with the location and, where rooms set the rate, the admission.
    bool searchItem(const QString& code);
    QString statPreset() const;
    QString remarksPreset() const;
    QString idNum() const;

private:
    // Lines typed are lost by closing: true when the nurse lets them go.
    bool mayLoseLines();
    void printForm();
    RequestPolicy policy_;
    PatientStay stay_;
    RequestFormPatient formPatient_;
    bool bypass_ = false;
};
