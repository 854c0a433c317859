#include "workspace/PatientListHost.h"

#include <utility>

namespace {
PatientListHost* g_host = nullptr;
}

PatientListHost* patientListHost()
{
    return g_host;
}

PatientListHost* setPatientListHost(PatientListHost* host)
{
    return std::exchange(g_host, host);
}
