#include "charges/ChargesState.h"

ChargesState Charges;

void resetChargesState()
{
    Charges = ChargesState{};
}
