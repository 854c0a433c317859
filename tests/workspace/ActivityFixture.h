#pragma once
// The workspace of one admission for the tests of the activity tab and the
// small patient-data dialogs: a signed-on station user, the request, patient
// search and code search components on the test's server, and the workspace
// window with its header boxes filled for admission A1 (hospital number H1),
// its header timer stopped so that nothing loads behind the test's back.
#include "support/StationTest.h"
#include <QString>
#include <memory>

class clsCodeSearch;
class clsPatientSearch;
class clsRequest;
class frmFinal;
class frmTransaction_UserValidation;

class ActivityFixture : public StationTest {
protected:
    ActivityFixture();
    ~ActivityFixture() override;
    void SetUp() override;
    void TearDown() override;

    frmFinal& ws() const { return *ws_; }

    // A request line of the test hospital's communication file.
    void request(const QString& number, const QString& idNum, const QString& dept, const QString& item,
                 const QString& description, const QVariant& status, const QString& station = QStringLiteral("CCU"));

    // Answers the next access-code dialog with a user and code (and reason).
    void scriptSignIn(const QString& userId, const QString& code, const QString& reason = QString());
    // Answers the next access-code dialog by closing it.
    void scriptNoSignIn();

    static const QDateTime& requested(); // 2025-03-08 09:00, when the fixture's requests were made

private:
    std::unique_ptr<clsRequest> requests_;
    std::unique_ptr<clsPatientSearch> search_;
    std::unique_ptr<clsCodeSearch> codes_;
    frmFinal* ws_ = nullptr;
};
