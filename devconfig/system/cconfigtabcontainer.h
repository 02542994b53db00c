// Base of the plain-widget containers of the configuration window: a tab
// widget of configuration pages over one row of Apply, OK and Cancel.  The
// pages in the tabs read and save their own records through the window, as
// any page does; the container only saves them and goes back to the
// function panel.  The window connects a container's returnToMainPanel as it
// does a page's.
//
// Apply saves the page of the current tab through CConfigPageBase::
// requestSave, so a page whose record was never read, or whose read
// failed, sends nothing; OK goes back to the panel after a save that went
// out, or always where the container's own rule says so.
#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

class QGridLayout;
class QTabWidget;
class QToolButton;
class CConfigPageBase;

class CConfigTabContainer : public QWidget
{
    Q_OBJECT
public:
    // When OK goes back to the function panel: always (the container's own
    // rule), or only once a record went out, so a refused save keeps the
    // operator on the page with what was typed.
    enum class OkReturn { Always, AfterSave };

    explicit CConfigTabContainer(QWidget *parent = nullptr, OkReturn okReturn = OkReturn::AfterSave);

    QTabWidget *tabView() const { return _configTabView; }
    QToolButton *applyButton() const { return m_apply; }
    QToolButton *okButton() const { return m_ok; }
    QToolButton *cancelButton() const { return m_cancel; }

    // The configuration pages in the tabs, in tab order.
    QList<CConfigPageBase *> tabPages() const;

    // Apply: saves the current tab's page when its record was read; true
    // when the record went out.
    bool saveTabs();
    // OK: saves, then goes back to the panel as the OkReturn rule says.
    void okTabs();

signals:
    void returnToMainPanel();

protected:
    // Lays the container out: the tab widget in row 0 over four columns
    // (expanding, transparent), and in row 1 an expanding frame with the
    // three buttons of `buttonSize` in columns 1 to 3, each named
    // "CommonToolButton".  Apply calls saveTabs, OK okTabs and Cancel goes
    // back to the panel; a container connects more where it needs.
    void buildLayout(const QSize &buttonSize);
    QGridLayout *grid() const { return m_grid; }

private:
    OkReturn m_okReturn;
    QGridLayout *m_grid = nullptr;
    QTabWidget *_configTabView = nullptr;
    QToolButton *m_apply = nullptr;
    QToolButton *m_ok = nullptr;
    QToolButton *m_cancel = nullptr;
};
