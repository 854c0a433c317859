#include "workspace/frmPostDiet.h"

#include "components/clsCodeSearch.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "shell/actinguser.h"
#include "shell/dialogparts.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

void reportSaveError(const std::exception& e)
{
    MsgBox(QStringLiteral("Error While Saving New Diet  ") + errorText(e), vbOKOnly);
}

} // namespace

frmPostDiet::frmPostDiet(frmFinal& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace)
{
    setObjectName(QStringLiteral("frmPostDiet"));
    setWindowTitle(QStringLiteral("Post New Diet"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(5940), twips(3600));

    auto label = [this](const char* text, int top, quint32 colour = 0) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        if (colour)
            setForeColor(*l, colour);
        setTwipsGeometry(*l, 120, top + 45, 1080, 255);
        return l;
    };
    label("Old Diet", 120);
    txtOldDiet = new QLineEdit(this);
    txtOldDiet->setObjectName(QStringLiteral("txtOldDiet"));
    txtOldDiet->setReadOnly(true);
    setTwipsGeometry(*txtOldDiet, 1200, 120, 4095, 315);

    label("New Diet", 540, 0xEE);
    txtNewDiet = new QLineEdit(this);
    txtNewDiet->setObjectName(QStringLiteral("txtNewDiet"));
    txtNewDiet->setReadOnly(true);
    setTwipsGeometry(*txtNewDiet, 1200, 540, 4095, 315);
    cmdSearchDiet = new QPushButton(QStringLiteral("..."), this);
    cmdSearchDiet->setObjectName(QStringLiteral("cmdSearchDiet"));
    cmdSearchDiet->setAutoDefault(false);
    setTwipsGeometry(*cmdSearchDiet, 5340, 540, 435, 315);

    label("Remarks", 960);
    txtRemarks = new QPlainTextEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTwipsGeometry(*txtRemarks, 1200, 960, 4575, 1200);
    limitLength(*txtRemarks, 255); // the diet order's remarks column

    chkExtraMeal = new QCheckBox(QStringLiteral("Extra Meal"), this);
    chkExtraMeal->setObjectName(QStringLiteral("chkExtraMeal"));
    setTwipsGeometry(*chkExtraMeal, 1200, 2280, 1800, 315);

    txtDietCode = new QLineEdit(this);
    txtDietCode->setObjectName(QStringLiteral("txtDietCode"));
    txtDietCode->setReadOnly(true);
    txtDietCode->hide();

    saveCloseButtons(this, "Command1", Command1, 3360, 1230, 2880, [this] { save(); });
    // A failing pick list (outside a save) is reported; the dialog keeps its entries.
    auto search = [this](const QString& text) {
        reportErrors([&] { searchDiet(text); });
    };
    connect(cmdSearchDiet, &QPushButton::clicked, this, [search] { search(QString()); });
    onKeyPress(*txtNewDiet, [this, search](int& key) {
        if (key == vbKeyReturn) {
            key = 0;
            search(txtNewDiet->text());
        } else {
            key = KeyPressHelper.AllUppers(key);
        }
    });
    swallowApostrophe(*this);

    txtOldDiet->setText(workspace_.txtAdiet->text());
    reportErrors([&] { LoadCurrentDiet(); });
    OldDietRemarks = txtRemarks->toPlainText();
}

void frmPostDiet::LoadCurrentDiet()
{
    txtDietCode->clear();
    txtRemarks->clear();
    db::Recordset rs = sharedConnection().open(
        QStringLiteral("Select DietID,DietRemarks from PATIENT_DATA..tbPatient2 where idnum = ") +
        sql::quote(workspace_.txtId->text().trimmed()));
    if (!rs.eof()) {
        txtDietCode->setText(rs[QStringLiteral("DietID")].text());
        txtRemarks->setPlainText(rs[QStringLiteral("DietRemarks")].text());
    }
    rs.close();
}

void frmPostDiet::searchDiet(const QString& searchText)
{
    if (!Components.CodeSearch)
        throw db::Error(QStringLiteral("The code search component is not available."));
    if (!Components.CodeSearch->SearchListing(searchText, clsCodeSearch::DietList))
        return;
    txtNewDiet->setText(Components.CodeSearch->DietRecord.Diet);
    txtDietCode->setText(Components.CodeSearch->DietRecord.ResultCode);
    txtRemarks->setPlainText(Components.CodeSearch->DietRecord.Remarks);
}

void frmPostDiet::save()
{
    try {
        if (txtDietCode->text().trimmed().isEmpty()) {
            searchDiet(QString());
            return;
        }
        ExtraMeal = chkExtraMeal->isChecked() ? QStringLiteral("Y") : QString();
        GetServerDate();
        if (!ValidateActingUser(0))
            return;
        const QString idNum = workspace_.txtId->text();
        const bool saved = RunInTransaction(
            [&](db::Connection& conn) {
            conn.execute(sql::call(QStringLiteral("STATION..Nurse_AppendDiet"),
                                   {idNum, workspace_.txtPno->text(), txtDietCode->text(),
                                    formatDateTimeAmPm(Shell.ServerDateTime),
                                    backQuote(txtRemarks->toPlainText()), Shell.ValidatedUserName, ExtraMeal}));
            // The log keeps the texts as they stand; quoting keeps an apostrophe
            // from a catalogue remark from breaking the statement.
            conn.execute(QStringLiteral(" ") +
                         sql::call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                                   {idNum.trimmed(),
                                    QStringLiteral("OLDDIET:") + txtOldDiet->text() + QStringLiteral(" OLDREMARKS:") +
                                        OldDietRemarks + QStringLiteral(" NEWDIET:") + txtNewDiet->text() +
                                        QStringLiteral(" NEWREMARKS:") + txtRemarks->toPlainText(),
                                    Shell.ValidatedUserID, Shell.StationCode}));
            },
            [](const std::exception& e) { reportSaveError(e); });
        if (!saved)
            return; // the dialog keeps its entries
        workspace_.txtAdiet->setText(txtNewDiet->text());
        MsgBox(QStringLiteral("Successfully updated patient's diet."), vbInformation, QStringLiteral("Notification"));
        accept();
    } catch (const std::exception& e) {
        reportSaveError(e);
    }
}
