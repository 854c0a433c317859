#pragma once
// The list of medicines (or supplies) issued to an admission: the nurse picks
// one issued line, by item or within one charge slip, and the component then
// tells the charge slip and the quantity issued of the pick.
#include "components/ComponentConnection.h"

class QLabel;

class clsIssuedMedicines : public ConnectedComponent {
public:
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    bool DrugsORCSR = true; // true: medicines (the pharmacy, "20"); false: supplies (the central supply, "21")

    // Every item issued to the admission and not wholly returned, one entry per
    // charge slip and item, in a pick list under `title`. Answers the picked
    // item code ("" when the nurse picked nothing) and leaves Chargeslip and
    // IssuedQuantity describing the pick (emptied when nothing was picked).
    // A failing read raises db::Error.
    QString ListIssuedbyDrugs(const QString& idNum, const QString& title);
    // The same for the items of one charge slip; the patient's name is taken
    // from the label for the list's caption. Leaves IssuedQuantity set.
    QString ShowList(const QString& idNum, const QString& chargeSlip, const QLabel* patientName);

    QString Chargeslip;
    double IssuedQuantity = 0;

    // The statement behind both lists (an empty slip: every slip).
    QString listStatement(const QString& idNum, const QString& chargeSlip) const;

private:
    QString pick(const QString& idNum, const QString& chargeSlip, const QString& caption);
};
