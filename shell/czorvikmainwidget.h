// The main window: function pages as tabs below the main tab bar.
#pragma once

#include <QSystemTrayIcon>
#include <QWidget>

enum Zorvik_MainWidgetType {
    Zorvik_MainWidget = 0,    // the main window
    Zorvik_SubMainWidget = 1, // a window made by dragging a tab out
};

class CZorvikMainWidget : public QWidget
{
    Q_OBJECT
public:
    CZorvikMainWidget(QWidget *parent, Zorvik_MainWidgetType type, Qt::WindowFlags flags = {});
    ~CZorvikMainWidget() override;

    void showWndStatus(int status);
    Zorvik_MainWidgetType type() const { return m_type; }

    static constexpr int kFirstLivePageFunction = 2;

public slots:
    void OnSystemTrayClicked(QSystemTrayIcon::ActivationReason reason);
    void onSelectedFuction(int functionId);

private:
    Zorvik_MainWidgetType m_type;
};
