#include "assessments/Register.h"

#include "assessments/AssessmentsStatements.h"
#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmAssessmentEntry.h"
#include "assessments/frmCashAssessment.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "components/Components.h"
#include "controls/ChildWindows.h"
#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
#include "workspace/SubsystemWindows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

void registerAssessments()
{
    registerSubsystemWindow(QStringLiteral("frmAssessmentClinical"),
                            [](const SubsystemWindowInputs& in) -> QWidget* {
                                frmAssessmentClinical window;
                                window.applyInputs(in);
                                // Maximised, also where no window manager does it.
                                if (const QScreen* screen = QGuiApplication::primaryScreen())
                                    window.setGeometry(screen->availableGeometry());
                                window.setWindowState(Qt::WindowMaximized);
                                showModal(window);
                                return nullptr;
                            });
    registerSubsystemWindow(QStringLiteral("frmCashAssessment"),
                            [](const SubsystemWindowInputs& in) -> QWidget* {
                                auto* window = new frmCashAssessment;
                                window->applyCashInputs(in);
                                showChildMaximized(window);
                                return window;
                            });
    registerSubsystemWindow(QStringLiteral("frmAssessmentEntry"), [](const SubsystemWindowInputs&) -> QWidget* {
        // One walk-in window: a second opening rewrites its labels and brings it forward.
        static QPointer<frmAssessmentEntry> window;
        const auto departments = ChargingDepartmentRows(sharedConnection());
        if (!window)
            window = new frmAssessmentEntry;
        window->applyDepartments(departments);
        showChildMaximized(window);
        return window;
    });
    catalogueWindow(QStringLiteral("frmAssessmentEntry"), []() -> QWidget* { return new frmAssessmentEntry; });
    catalogueWindow(QStringLiteral("frmCashAssessment"), []() -> QWidget* { return new frmCashAssessment; });
    catalogueWindow(QStringLiteral("frmAssessmentClinical"),
                    []() -> QWidget* { return new frmAssessmentClinical; });
    catalogueWindow(QStringLiteral("frmClinicalAssessmentRemarks"), []() -> QWidget* {
        auto* dialog = new frmClinicalAssessmentRemarks;
        dialog->ExamID = QStringLiteral("CBC");
        dialog->DeptID = QStringLiteral("LB");
        return dialog;
    });
}
