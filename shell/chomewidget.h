// The home page: the program's functions as picture buttons in three groups.
#pragma once

#include "shell/cdropwidget.h"

#include <QIcon>

class CButtonPanel;

class CHomeWidget : public CDropWidget
{
    Q_OBJECT
public:
    explicit CHomeWidget(QWidget *parent = nullptr);

    // group: 0 "General Functions", 1 "Config Manager", 2 "Extensions".
    int appendButton(int group, const QString &text, const QString &whatsThis, QIcon icon, int id, QString name);
    CButtonPanel *panel(int group) const;

signals:
    void selectedFuction(int id);

public slots:
    void onFuctionSelected(int id);

private:
    CButtonPanel *_panelConfigManager = nullptr;
    CButtonPanel *_panelGeneral = nullptr;
    CButtonPanel *_panelExtensions = nullptr;
};
