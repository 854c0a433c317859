#pragma once
// Program-wide state of charge posting that the entry windows of other
// subsystems read too. One instance, `Charges`; tests call resetChargesState().
#include <QString>

struct ChargesState {
    // The pressure consumed that the PSI reading dialog left behind (0 when
    // it was closed without a reading). 32 bits: a large tank's consumption
    // does not fit in 16.
    int PSIConsumed = 0;
    // "Y" or "N": the last answer to "Is it Stat/Holiday?" of any entry window.
    QString StatHolidayAnswer;
    // True once a save has taken its charge-slip number.
    bool SlipNumberTaken = false;
};

extern ChargesState Charges;

void resetChargesState();
