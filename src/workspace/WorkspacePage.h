#pragma once
// A tab page of the patient workspace. Each page belongs to the subsystem that
// fills it, which registers it at start-up; frmFinal creates the pages and
// drives every one alike through the hooks below, without knowing any by
// name. The page's controls keep their names, so frmFinal::findChild finds
// them.
#include <QWidget>
#include <functional>

class frmFinal;

class WorkspacePage : public QWidget {
    Q_OBJECT
public:
    WorkspacePage(frmFinal& workspace, const QString& objectName);

    // Loads the page for the admission in the workspace header.
    virtual void loadPage() {}
    // Empties the page: the next patient must never see this one's rows.
    virtual void clearPage() {}
    // The workspace's initialisation (its first load, and again when asked):
    // the page's catalogues and lists start afresh.
    virtual void initialize() {}
    // After the header load, with the admission just refreshed: the page
    // follows the admission's cash-basis and charge permissions (its lists and
    // search buttons). Not called while the hospital's switch offers the
    // clinical assessment to every admission.
    virtual void applyChargePermissions() {}
    // The header load's tick has run: the page shows its first view again.
    virtual void headerLoaded() {}
    // Work the nurse has entered on the page and not yet sent; the exit asks
    // about it and, on Yes, sends it with sendUnsentWork().
    virtual bool hasUnsentWork() const { return false; }
    virtual void sendUnsentWork() {}

protected:
    frmFinal& workspace() const { return workspace_; }

private:
    frmFinal& workspace_;
};

// The page of tab `tab` (0 to 7), made by the subsystem that owns it. A tab
// without a registered page gets an empty one. Returns the factory it replaces.
using WorkspacePageFactory = std::function<WorkspacePage*(frmFinal& workspace)>;
WorkspacePageFactory registerWorkspacePage(int tab, WorkspacePageFactory factory);
WorkspacePageFactory workspacePageFactory(int tab);
