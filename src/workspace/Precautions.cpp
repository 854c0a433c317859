#include "workspace/Precautions.h"

#include "controls/ErrorBox.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/modGlobals.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"
#include "workspace/frmPrecautions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr quint32 kButtonFace = 0x8000000Fu;
}

QString GetPrecautions(const QString& idNum)
{
    QString precautions;
    try {
        const QString id = idNum.trimmed();
        const QString table = id.endsWith(QLatin1Char('B'))
                                  ? QStringLiteral("PATIENT_DATA..tbOutpatientHistory")
                                  : QStringLiteral("PATIENT_DATA..tbpatientHistory");
        db::Recordset rs = sharedConnection().open(QStringLiteral(" select Precautions from ") + table +
                                                   QStringLiteral(" Where IDNum =") + sql::quote(id));
        if (!rs.eof())
            precautions = rs[QStringLiteral("Precautions")].text();
        rs.close();
    } catch (const std::exception& e) {
        ShowPrecautionsError(e);
        precautions.clear();
    }
    return precautions;
}

void ShowPrecautionsError(const std::exception& error)
{
    if (ShowIfUsersToMend(error))
        return;
    MsgBox(errorText(error) + QStringLiteral("\n\nPlease notify the EDP department."), vbCritical,
           QStringLiteral("Warning"));
}

PrecautionsWatch::PrecautionsWatch(frmFinal& workspace) : QObject(&workspace), workspace_(workspace)
{
    tmrPrecautions = new QTimer(this);
    tmrPrecautions->setObjectName(QStringLiteral("tmrPrecautions"));
    tmrPrecautions->setInterval(60000);
    tmrBlinkPrecautions = new QTimer(this);
    tmrBlinkPrecautions->setObjectName(QStringLiteral("tmrBlinkPrecautions"));
    tmrBlinkPrecautions->setInterval(50);
    connect(tmrPrecautions, &QTimer::timeout, this, &PrecautionsWatch::tmrPrecautions_Timer);
    connect(tmrBlinkPrecautions, &QTimer::timeout, this, &PrecautionsWatch::tmrBlinkPrecautions_Timer);
    if (workspace_.cmdPrecautions)
        connect(workspace_.cmdPrecautions, &QPushButton::clicked, this, &PrecautionsWatch::cmdPrecautions_Click);
}

quint32 PrecautionsWatch::blinkColour(int step)
{
    static const quint32 colours[] = {0xC0FFFF, 0x80FFFF, 0xFFFF, 0xC0C0, 0x8080, 0x4040};
    const int s = ((step % 12) + 12) % 12;
    return colours[s < 6 ? s : 11 - s];
}

void PrecautionsWatch::paint(quint32 colour)
{
    colour_ = colour;
    if (workspace_.cmdPrecautions)
        setBackColor(*workspace_.cmdPrecautions, colour);
}

void PrecautionsWatch::start()
{
    if (workspace_.cmdPrecautions)
        workspace_.cmdPrecautions->setVisible(true);
    tmrPrecautions->start();
    tmrPrecautions_Timer();
}

void PrecautionsWatch::tmrPrecautions_Timer()
{
    if (!GetPrecautions(workspace_.txtId->text()).trimmed().isEmpty()) {
        if (!tmrBlinkPrecautions->isActive())
            tmrBlinkPrecautions->start();
    } else {
        tmrBlinkPrecautions->stop();
        paint(kButtonFace);
    }
}

void PrecautionsWatch::tmrBlinkPrecautions_Timer()
{
    paint(blinkColour(BlinkStep));
    BlinkStep = BlinkStep == 11 ? 0 : BlinkStep + 1;
}

void PrecautionsWatch::cmdPrecautions_Click()
{
    {
        frmPrecautions window(workspace_);
        showModal(window);
    }
    tmrPrecautions_Timer();
}
