// The fisheye tool: image buttons over the video of a fisheye camera with
// which the operator picks the mount (ceiling, wall) and the display shape.
// Shape buttons carry the id mount * 11 + shape in one button group.
#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QToolButton;

class CVRToolWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kShapeCount = 11;

    CVRToolWidget(int lensType, int mount, int shape, QWidget *parent);

    void setUiType(int lensType);
    void setShowType(int mount, int shape);
    // 1: small buttons for a narrow video; anything else: normal size.
    void changedBtnSize(int sizeType);
    // 1: two rows, 2: one row, 0: no tool.
    int getVRType() const;

    QAbstractButton *shapeButton(int id) const;
    QToolButton *ceilingButton() const { return m_btnCeiling; }
    QToolButton *wallButton() const { return m_btnWall; }

public slots:
    void onBtnClicked(int id);

signals:
    void sig_setVRMountAndShapeType(int mount, int shape);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *makeButton(const QString &imageName, const QString &tip);
    void addShape(int row, int column, int mount, int shape, const char *imageName = nullptr);
    bool isTwoRow() const;
    bool isOneRow() const;

    QToolButton *m_btnCeiling = nullptr;
    QToolButton *m_btnWall = nullptr;
    QToolButton *m_btnWallInverted = nullptr;
    QToolButton *m_btnTable = nullptr;
    QButtonGroup *m_btnGroup = nullptr;
    QGridLayout *m_mainLayout = nullptr;
    int m_nLenType = 0;
    int m_nMount = 0;
    int m_nShape = 0;
    int m_nSizeType = -1;
};
