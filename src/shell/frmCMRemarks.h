#pragma once
// The picker of canned cancellation remarks, opened from the access-code
// dialog. The remark picked is SelectedRemarks; it is empty when the picker
// was left without a pick.
#include <QDialog>
#include <QString>

class FlexGrid;
class QLabel;
class QGroupBox;
class QToolButton;

class frmCMRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmCMRemarks(QWidget* parent = nullptr);
    ~frmCMRemarks() override;

    QString CMRemarks;   // spare
    QString CMRemarksID; // spare
    QString SelectedRemarks;

    // Fills the grid with the canned remarks.
    void LoadCmRemarks();

    QLabel* lblHeading = nullptr;
    QGroupBox* fraMessage = nullptr;
    QLabel* lblMessage = nullptr;
    FlexGrid* mshFlexCMRemarks = nullptr;
    QToolButton* imgLegend = nullptr; // "Exit"

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void pick();
    bool loaded_ = false;
};
