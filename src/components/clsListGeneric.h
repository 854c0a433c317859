#pragma once
// The drug pick list by generic name, used instead of the brand-name list
// where the hospital orders by generic name.
#include "components/clsListDrugs.h"

class clsListGeneric : public clsListDrugs {
public:
    bool byGenericName() const override { return true; }
};
