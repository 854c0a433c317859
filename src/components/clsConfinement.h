#pragma once
// The nurse-activity list of confinements, on the middle-tier server.
#include "components/ComponentConnection.h"

class clsConfinement : public MiddleTierComponent {
public:
    using MiddleTierComponent::MiddleTierComponent;
};
