// Taking an order off the grid: the row goes (the only one is blanked), its
// entry is unticked in the list it came from, a hidden pick list's too, and
// the members of its laboratory profile leave the profile grid.
#include "OrderingFixture.h"

#include <QPushButton>
#include <QTest>

namespace {

class OrdersGridTest : public OrderingFixture {
protected:
    void removeRow(int row)
    {
        page().mshflexOrders->setRow(row);
        page().mshflexOrders_DblClick();
    }
    void profileMember(int row, const QString& exam, const QString& profile)
    {
        FlexGrid& g = *page().mshflexProfileList;
        if (row >= g.Rows())
            g.setRows(row + 1);
        g.setTextMatrix(row, 1, exam);
        g.setTextMatrix(row, 2, exam + " NAME");
        g.setTextMatrix(row, 3, profile);
        g.setTextMatrix(row, 4, profile + " PROFILE");
    }
};

TEST_F(OrdersGridTest, TheOnlyRowIsBlankedAndTheNextPickFillsItAgain)
{
    SendRequestsPage& p = page();
    CheckList& lab = *p.lstListLaboratory;
    const QStringList before = texts(lab);
    ASSERT_EQ(orderFrom(lab, 1), 1);
    EXPECT_TRUE(p.hasUnsentWork());

    removeRow(1);
    const FlexGrid& g = *p.mshflexOrders;
    ASSERT_EQ(g.Rows(), 2);
    for (int c = 1; c < 18; ++c)
        EXPECT_EQ(g.TextMatrix(1, c), "") << c;
    EXPECT_TRUE(p.ordersEmpty());
    EXPECT_EQ(texts(lab), before); // unticked at its own place
    EXPECT_EQ(ticked(lab), 0);

    // Ticking it again gives the same entry text and index.
    ASSERT_EQ(orderFrom(lab, 1), 1);
    EXPECT_EQ(g.TextMatrix(1, 10), before[1]);
    EXPECT_EQ(g.TextMatrix(1, 11), "1");
    EXPECT_EQ(p.addOrderRow(), 2);

    p.cmdSave->click(); // the orders go to the workspace's save
    EXPECT_EQ(opened, QStringList{"cmdSave"});
}

TEST_F(OrdersGridTest, OneOfSeveralRowsGoesAndItsEntryIsUntickedInItsOwnList)
{
    SendRequestsPage& p = page();
    CheckList& ct = list("lstListCT");
    orderFrom(*p.lstListLaboratory, 0);
    orderFrom(*p.lstListXray, 1);
    orderFrom(ct, 1);
    const FlexGrid& g = *p.mshflexOrders;

    p.mshflexOrders->setRow(2);
    p.cmdDelete->click();
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 9), "lstListLaboratory");
    EXPECT_EQ(g.TextMatrix(2, 9), "lstListCT"); // the rows below moved up
    EXPECT_FALSE(p.lstListXray->isTicked(1));
    EXPECT_TRUE(p.lstListLaboratory->isTicked(0));
    EXPECT_TRUE(ct.isTicked(1));

    // A pick list's entry is unticked in its hidden window.
    removeRow(2);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_FALSE(ct.isTicked(1));
    EXPECT_EQ(ct.count(), 2);
    EXPECT_FALSE(p.pickList("frmCTfile")->isVisible());
    EXPECT_TRUE(p.lstListLaboratory->isTicked(0));
}

TEST_F(OrdersGridTest, AProfileTakesItsMembersAlongOutOfTheProfileGrid)
{
    SendRequestsPage& p = page();
    orderFrom(*p.lstListLaboratory, 1); // LIPP
    orderFromRequestGrid("LB", "ELEC");
    profileMember(1, "CHOL", "LIPP");
    profileMember(2, "ELNA", "ELEC");
    profileMember(3, "TRIG", "LIPP");

    removeRow(1);
    const FlexGrid& profile = *p.mshflexProfileList;
    ASSERT_EQ(profile.Rows(), 2);
    EXPECT_EQ(profile.TextMatrix(1, 3), "ELEC");
    EXPECT_EQ(p.mshflexOrders->TextMatrix(1, 2), "ELEC");

    removeRow(1); // its only member row is blanked, not removed
    EXPECT_EQ(profile.Rows(), 2);
    EXPECT_EQ(profile.TextMatrix(1, 1), "");
    EXPECT_EQ(profile.TextMatrix(1, 3), "");
    EXPECT_TRUE(p.ordersEmpty());
}

TEST_F(OrdersGridTest, ARequestGridRowAndAnEmptyGridTouchNoList)
{
    SendRequestsPage& p = page();
    CheckList& lab = *p.lstListLaboratory;
    orderFrom(lab, 0);
    orderFromRequestGrid("LB", "TROP");
    const QStringList before = texts(lab);

    frmFinal::Get().show();
    p.mshflexOrders->setFocus();
    QTest::mouseDClick(p.mshflexOrders->viewport(), Qt::LeftButton, {},
                       p.mshflexOrders->visualRect(p.mshflexOrders->model()->index(1, 1)).center());
    EXPECT_EQ(p.mshflexOrders->Rows(), 2);
    EXPECT_EQ(p.mshflexOrders->TextMatrix(1, 2), "CBC");
    EXPECT_EQ(texts(lab), before);
    EXPECT_TRUE(lab.isTicked(0));

    removeRow(1);
    p.cmdDelete->click(); // on the empty grid: nothing changes
    EXPECT_EQ(p.mshflexOrders->Rows(), 2);
    EXPECT_TRUE(p.ordersEmpty());
    EXPECT_EQ(texts(lab), before);
    EXPECT_EQ(ticked(lab), 0);
}

} // namespace
