#include "results/ViewResultsPage.h"

#include "controls/Twips.h"

#include <QTabWidget>

ViewResultsPage::ViewResultsPage(frmFinal& workspace) : WorkspacePage(workspace, QStringLiteral("pageResults"))
{
    tabSSTab2 = new QTabWidget(this);
    tabSSTab2->setObjectName(QStringLiteral("tabSSTab2"));
    setTwipsGeometry(*tabSSTab2, 60, 60, 11655, 5895);
    for (const char* caption : {"&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station",
                                "Rehabilitation Medicine", "Nuclear", "Pulmonary", "Neurology"})
        tabSSTab2->addTab(new QWidget(tabSSTab2), QString::fromLatin1(caption));
    // The last four departments are never offered.
    for (int t = 5; t <= 8; ++t)
        tabSSTab2->setTabVisible(t, false);
}

void ViewResultsPage::headerLoaded()
{
    tabSSTab2->setCurrentIndex(0);
}
