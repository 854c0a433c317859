#pragma once
// The nurse-activity list of requests, on the middle-tier server.
#include "components/ComponentConnection.h"

class clsRequest : public MiddleTierComponent {
public:
    using MiddleTierComponent::MiddleTierComponent;
};
