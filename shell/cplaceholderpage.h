// Stands in for a function page whose subsystem is not part of this build
// yet: it carries the page's title so the tab and the window stay usable.
#pragma once

#include "shell/cdropwidget.h"

class CPlaceholderPage : public CDropWidget
{
    Q_OBJECT
public:
    CPlaceholderPage(int functionId, const QString &title, QWidget *parent = nullptr);

    int functionId() const { return m_functionId; }
    QString title() const { return m_title; }

private:
    int m_functionId;
    QString m_title;
};
