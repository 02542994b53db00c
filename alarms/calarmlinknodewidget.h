// The tile of an alarm link project: a title, a close button and a small
// picture of the project's split layout.  A click on the picture asks to
// edit the project, the close button to remove it.
#pragma once

#include <QWidget>

struct AlarmLinkSetInfo;
class CTourNodeWnd;
class QLabel;
class QToolButton;

class CAlarmLinkNodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAlarmLinkNodeWidget(QWidget *parent);

    void init(int index, const AlarmLinkSetInfo *info);

    int index() const { return _index; }
    QLabel *label() const { return _labelTip; }
    CTourNodeWnd *nodeWnd() const { return _nodeWnd; }
    QToolButton *closeButton() const { return m_btnClose; }

signals:
    void edit(int index);
    void remove(int index);

public slots:
    void onEdit();
    void onClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *_labelTip = nullptr;
    CTourNodeWnd *_nodeWnd = nullptr;
    int _index = -1;
    QToolButton *m_btnClose = nullptr;
};
