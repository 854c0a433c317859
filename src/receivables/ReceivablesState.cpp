#include "receivables/ReceivablesState.h"

ReceivablesState Receivables;

void resetReceivablesState()
{
    Receivables = ReceivablesState{};
}
