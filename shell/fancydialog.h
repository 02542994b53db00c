// A half-transparent modal layer with a framed window centred on it.
#pragma once

#include <QDialog>

class CWindow;

class CFancyDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kBoxCornerRadiusPx = 15;

    explicit CFancyDialog(QWidget *parent = nullptr);

    CWindow *box() const { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    CWindow *m_box;
};
