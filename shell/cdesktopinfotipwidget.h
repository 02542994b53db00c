// The alarm tip: a small still picture that, while unprocessed alarms exist,
// animates and grows into a grey pill with their number.  A double click asks
// for the alarm-information page.
#pragma once

#include <QSize>
#include <QWidget>
#include <memory>

class QMovie;
namespace Ui {
class CDesktopInfoTipWidget;
}

class CDesktopInfoTipWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAlarmInfoFunctionId = 12;

    explicit CDesktopInfoTipWidget(QWidget *parent = nullptr);
    ~CDesktopInfoTipWidget() override;

    QSize movieSize() const { return m_movieSize; }
    bool isAlerting() const;

signals:
    void showFunction(int functionId);

public slots:
    void onUpdateUnprocessedInfoNum(int total, int unprocessed);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showIdle();

    std::unique_ptr<Ui::CDesktopInfoTipWidget> ui;
    QMovie *m_movie = nullptr;
    QSize m_movieSize;
};
