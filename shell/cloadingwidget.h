// Base of pages that wait for a device: while the page is disabled an
// overlay with a loading animation covers it; during a firmware upgrade the
// overlay shows the upgrade state and progress instead.
#pragma once

#include <QWidget>

class QLabel;
class QMovie;
class QProgressBar;

class CLoadingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLoadingWidget(QWidget *parent = nullptr);

    // The six values of the gateway's upgrade-progress signal, unchanged.
    void UpdateDeviceUpgradeProgress(long deviceId, long, int, int progress, int state, int);
    // The end of a device's upgrade: told (with why it failed, when given),
    // and the upgrade display gives way.
    void upgradeEnded(long deviceId, bool succeeded, const QString &reason = QString());

    QWidget *overlay() const { return _widgetFront; }
    QLabel *upgradeStatusLabel() const { return m_labelUpgradeStatus; }
    QProgressBar *upgradeProgressBar() const { return m_progressBarUpgrade; }

signals:
    void showLoading();
    void hideLoading();
    void showUpgrading();
    void hideUpgrading();

public slots:
    void onShowUpgrading();
    void onHideUpgrading();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *_widgetFront = nullptr;
    QLabel *m_labelUpgradeStatus = nullptr;
    QProgressBar *m_progressBarUpgrade = nullptr;
    QLabel *m_labelAnimation = nullptr;
    QMovie *m_movie = nullptr;
};
