#pragma once
// The nurse-activity list of results, on the middle-tier server.
#include "components/ComponentConnection.h"

class clsResults : public MiddleTierComponent {
public:
    using MiddleTierComponent::MiddleTierComponent;
};
