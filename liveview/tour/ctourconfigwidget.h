// The right-hand side of the tour page: the tour projects of one group as
// tiles that flow left to right and wrap, followed by the add tile.  Each tile
// shows a small picture of the project's split layout, its name, an edit and
// a delete button.  The panel never reads the tour store itself: it asks the
// gateway to list a group's projects and follows the gateway's signals.
#pragma once

#include "kestrinclient.h"

#include <QMap>
#include <QRecursiveMutex>
#include <QWidget>
#include <memory>

class CTourProjectConfig;
class FlowLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QToolButton;

namespace Ui {
class CTourConfigWidget;
}

// The picture of a split layout: the panes' borders on a flat fill.
class CTourNodeWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CTourNodeWnd(QWidget *parent);
    void setWindowMode(int mode);
    int windowMode() const { return m_nWndMode; }

    // The lines drawn for a layout of `mode` panes in a w by h picture, in
    // drawing order; none for one pane or a layout it does not know.
    static QList<QLine> splitLines(int mode, int w, int h);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_nWndMode = 4;
};

// One tour project's tile.
class CTourNodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTourNodeWidget(QWidget *parent);
    void init(int index, const Kestrin_ProjectInfo *project);

    int index() const { return _index; }
    QLabel *label() const { return _labelTip; }
    CTourNodeWnd *nodeWnd() const { return _nodeWnd; }
    QToolButton *editButton() const { return m_btnEdit; }
    QToolButton *deleteButton() const { return m_btnDelete; }

signals:
    void edit(int index);
    void remove(int index);

public slots:
    void onEdit();
    void onClose();

private:
    QLabel *_labelTip = nullptr;
    CTourNodeWnd *_nodeWnd = nullptr;
    int _index = -1;
    QToolButton *m_btnEdit = nullptr;
    QToolButton *m_btnDelete = nullptr;
};

class CTourConfigWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxProjects = 30;

    explicit CTourConfigWidget(QWidget *parent);
    ~CTourConfigWidget() override;

    int m_currentGroupID = 0;

    QGroupBox *groupBox() const { return groupBoxTourNodes; }
    QToolButton *addButton() const { return _btnAddTourNode; }
    CTourProjectConfig *projectEditor() const { return _projectEdit; }
    // The tiles in the order the flow shows them.
    QList<CTourNodeWidget *> tiles() const;
    CTourNodeWidget *tile(int projectId) const { return _tourNodeMap.value(projectId); }

public slots:
    void initProjectData(int nGroupID, QString name);
    void onAddProject();
    void onEditProject(int index);
    void onRemoveProject(int index);
    void onProjectAdded(Kestrin_ProjectInfo project);
    void onProjectRemoved(int index);
    void onProjectEdited(Kestrin_ProjectInfo project);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createEditor();
    void replaceFlow();
    void addTilesInOrder();
    void appendAddTile();

    QMap<int, CTourNodeWidget *> _tourNodeMap;
    CTourProjectConfig *_projectEdit = nullptr;
    FlowLayout *_layoutTourNodes = nullptr;
    QGroupBox *groupBoxTourNodes = nullptr;
    QFrame *mainFrame = nullptr;
    QToolButton *_btnAddTourNode = nullptr;
    mutable QRecursiveMutex m_mutexProject;
    std::unique_ptr<Ui::CTourConfigWidget> ui;
};
