// A table view (frozen first column available through init) that covers
// itself with a loading animation while it is disabled, i.e. while its rows
// are being fetched.
#pragma once

#include "devices/freezetablewidget.h"

class QLabel;
class QMovie;

class CLoadingTableView : public FreezeTableWidget
{
    Q_OBJECT
public:
    // The int is kept for callers that pass it; it has no meaning here.
    // large picks the big animation (device lists) or the small one (record
    // lists).
    explicit CLoadingTableView(QWidget *parent = nullptr, int unused = 0, bool large = true);
    ~CLoadingTableView() override;

    static constexpr int kLargeLabelPx = 124;
    static constexpr int kSmallLabelPx = 64;

signals:
    void showLoading();
    void hideLoading();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void emitLoadingState();

    QWidget *_widgetFront = nullptr;
};
