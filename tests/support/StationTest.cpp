#include "support/StationTest.h"

#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void StationTest::accessCode(const QString& id, const QString& code)
{
    modal.once<frmTransaction_UserValidation>([id, code](frmTransaction_UserValidation& d) {
        if (id.isEmpty()) {
            d.reject();
            return;
        }
        d.txtUserID->setText(id);
        d.txtAccessCode->setText(code);
        d.cmdOK->click();
    });
}

void StationTest::supervisor(const QString& id, const QString& code)
{
    modal.once<frmSupervisorAccessCode>([id, code](frmSupervisorAccessCode& d) {
        if (id.isEmpty()) {
            d.reject();
            return;
        }
        QTest::keyClicks(d.txtUserID, id);
        QTest::keyClick(d.txtUserID, Qt::Key_Return);
        QTest::keyClicks(d.txtAccessCode, code);
        QTest::keyClick(d.txtAccessCode, Qt::Key_Return);
    });
}
