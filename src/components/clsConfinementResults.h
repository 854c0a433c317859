#pragma once
// The nurse-activity results of a confinement, on the middle-tier server.
#include "components/ComponentConnection.h"

class clsConfinementResults : public MiddleTierComponent {
public:
    using MiddleTierComponent::MiddleTierComponent;
};
