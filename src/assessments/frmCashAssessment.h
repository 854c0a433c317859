#pragma once
// The cash assessment: what a patient whose station charges are on cash
// basis, or an out-patient visit, pays at the cashier for items, services,
// medicines, doctors' fees and oxygen. A child of the main window that stays
// open beside the workspace; the assessment window with the cash policy and
// its own look-ups and prices.
#include "assessments/AssessmentWindow.h"
#include "charges/modCDF.h"

struct SubsystemWindowInputs;

class frmCashAssessment : public AssessmentWindow {
    Q_OBJECT
public:
    explicit frmCashAssessment(QWidget* parent = nullptr);
    ~frmCashAssessment() override;

    // The opener's steps after the load: departments, station, caption and header.
    void applyCashInputs(const SubsystemWindowInputs& inputs);

public slots:
    // Esc does not close a child window of the main window.
    void reject() override {}

protected:
    void Form_Load() override;
    bool stockEnter(int row, const QString& dept) override;
    bool doctorEnter(int row) override;
    bool serviceEnter(int row, const QString& dept) override;
    bool zeroPriceCheck(int row) override;
    bool quantityEnter(int row) override;
    db::Recordset openList() override;
    void askRequestingDoctor() override;
    void showEvent(QShowEvent* event) override;

private:
    bool isOutPatient() const;
    void refreshCdf();
    // The line may grow the grid: within AssessmentMaxItems lines.
    bool roomForAnotherLine() const;
    bool activationHooked_ = false;
    CdfFigures cdf_; // this window's patient's, shown by its "CDF" button
};
