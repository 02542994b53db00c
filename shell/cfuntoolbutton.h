// A picture button of the home page and the device configuration window:
// its face comes from state pictures, its caption is a label laid over its
// lower edge, and a left release inside it reports its id.
#pragma once

#include <QToolButton>

class QLabel;

class CFunToolButton : public QToolButton
{
    Q_OBJECT
public:
    CFunToolButton(QWidget *parent, QSize size);
    ~CFunToolButton() override;

    void setConfigName(QString normal, QString hover, QString pressed, QString disabled, int type);
    void setIndex(int index, const QString &text);
    int index() const { return m_nIndex; }
    QLabel *captionLabel() const { return m_labelText; }

signals:
    void btnClicked(int id);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCaption();

    QLabel *m_labelText = nullptr;
    QString m_strConfigNameNormal;
    QString m_strConfigNameHover;
    QString m_strConfigNamePressed;
    QString m_strConfigNameDisEnable;
    int m_nType = 0;
    int m_nIndex = -1;
};
