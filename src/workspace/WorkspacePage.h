#pragma once
// A tab page of the patient workspace. Each page belongs to the subsystem that
// fills it and is created by frmFinal, which drives every page alike: it asks
// a page to load for the admission in the header (on the first visit after
// the patient list opened the workspace, or on every visit, as the tab's rule
// says) and to forget its content when another patient comes in. The page's
// controls keep their names, so frmFinal::findChild finds them.
#include <QWidget>

class frmFinal;

class WorkspacePage : public QWidget {
    Q_OBJECT
public:
    WorkspacePage(frmFinal& workspace, const QString& objectName);

    // Loads the page for the admission in the workspace header.
    virtual void loadPage() {}
    // Empties the page: the next patient must never see this one's rows.
    virtual void clearPage() {}

protected:
    frmFinal& workspace() const { return workspace_; }

private:
    frmFinal& workspace_;
};
