// The doctor's fee picker on its own: what it offers and what it hands back.
#include "ChargesFixture.h"

#include "charges/frmDoctorsFee.h"

namespace {

class DoctorsFeeTest : public ChargesFixture {};

TEST_F(DoctorsFeeTest, OffersActiveFeesByDescriptionAndHandsBackThePick)
{
    insert("BUILD_FILE..tbCoDoctorBill", {{"DoctorID", "D001"}, {"Description", "ZERO"}, {"Amount", 0}, {"Status", 1}});
    frmDoctorsFee::DoctorCode = " D001 ";
    frmDoctorsFee::DoctorName = "CRUZ, JUAN";
    EXPECT_TRUE(frmDoctorsFee::SearchRecord());
    frmDoctorsFee d;
    ASSERT_EQ(d.mshFlexDoctorsFee->Rows(), 3);
    EXPECT_EQ(d.mshFlexDoctorsFee->TextMatrix(1, 1), "CONSULT");
    EXPECT_EQ(d.mshFlexDoctorsFee->TextMatrix(2, 1), "VISIT");
    d.mshFlexDoctorsFee->setRow(2);
    emit d.mshFlexDoctorsFee->DblClick();
    EXPECT_EQ(frmDoctorsFee::SelectedDoctorFee, 500);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DoctorsFeeTest, InactiveOrZeroFeesCountAsNoneAndAnEmptyListMayBeLeft)
{
    frmDoctorsFee::DoctorCode = "D002";
    EXPECT_FALSE(frmDoctorsFee::SearchRecord());
    frmDoctorsFee d;
    EXPECT_FALSE(d.mshFlexDoctorsFee->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.isHidden());

    frmDoctorsFee::DoctorCode = "D001";
    frmDoctorsFee withFees;
    withFees.show();
    QTest::keyClick(&withFees, Qt::Key_Escape);
    EXPECT_TRUE(withFees.isVisible()) << "a list with fees is left only through a pick";
}

} // namespace
