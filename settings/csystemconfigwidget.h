// The function page "System Config": a frame with one tab, "Basic Config",
// around the client's basic settings.  It keeps the skin's page background.
#pragma once

#include "shell/cdropwidget.h"

class CSystemConfigWidget : public CDropWidget
{
    Q_OBJECT
public:
    explicit CSystemConfigWidget(QWidget *parent = nullptr);
    ~CSystemConfigWidget() override;
};
