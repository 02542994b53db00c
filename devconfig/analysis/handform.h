// The forms of the analysis pages and dialogs that are built in code: a
// widget or layout made and given its object name in one step.
#pragma once

#include <QLatin1String>

namespace HandForm {

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace HandForm
