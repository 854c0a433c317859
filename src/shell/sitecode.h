#pragma once
// The configured customer site (Shell.SiteCode) switches site variants. It is
// typed by hand into the hospital settings, so it is compared without regard
// to case and surrounding blanks; the few places that compare it exactly do
// so themselves.
#include "shell/globals.h"

inline bool SiteIs(QLatin1String code)
{
    return Shell.SiteCode.trimmed().compare(code, Qt::CaseInsensitive) == 0;
}
