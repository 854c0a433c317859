#pragma once
// The walk-in assessment: what a person who is not a patient of the station
// pays at the cashier. A typed name and priced lines, saved under "CASH" with
// a number from the charge-slip counter, and the list of walk-in assessments
// from which a slip is reprinted or a pending one cancelled. The assessment
// window without a patient header: nine department labels, the lines priced
// as out-patient stock and rate class "A" services.
#include "assessments/AssessmentWindow.h"

#include <QList>
#include <QPair>

class frmAssessmentEntry : public AssessmentWindow {
    Q_OBJECT
public:
    explicit frmAssessmentEntry(QWidget* parent = nullptr);
    ~frmAssessmentEntry() override;

    // The opener's steps after the load: the labels from the departments
    // (the first nine; the window has no room for more), the station and the caption.
    void applyDepartments(const QList<QPair<QString, QString>>& departments);

    QLabel* lblInfo = nullptr;
    QLineEdit* txtName = nullptr;
    QGroupBox* fraDept = nullptr;
    QLabel* lblDepartment[9] = {};

    bool CompleteRow(int row) const override;
    bool CheckDepartment(const QString& code) const override;
    void mshflexList_Click() override;
    void LoadAssessmentList();

public slots:
    // Esc does not close a child window of the main window.
    void reject() override {}

protected:
    void Form_Load() override;
    db::Recordset openList() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    bool departmentEnter(int row) override;
    bool stockEnter(int row, const QString& dept) override;
    bool doctorEnter(int row) override;
    bool serviceEnter(int row, const QString& dept) override;
    bool quantityEnter(int row) override;
    bool unitPriceEnter(int row) override;

private:
    void save() override;
    void ignoreLines() override;
    void reprint() override;
    void showSlip(const QString& number, const QString& name, const QString& caption);
};
