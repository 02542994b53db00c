// What the scheme-name dialog asks the page that opened it.
#pragma once

#include <QString>

class ISchemeNameCheck
{
public:
    virtual ~ISchemeNameCheck() = default;
    // True when a scheme already has exactly this name.
    virtual bool getSechemeNameExisting(const QString &name) const = 0;
};
