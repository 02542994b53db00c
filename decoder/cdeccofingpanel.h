// The "Decoder" function page: decoders laid out on a video-wall plan, kept
// as named schemes in the user's "DecoderXml.xml".  Decoders are dragged
// from the "Decoder" tree onto the wall; a decoder's screens open in the
// display box, where cameras from the "Cameras" tree are bound to them.
//
// View mode shows "New", "Modify" and "Delete"; edit mode (after "Modify" or
// "New") shows "save" only.  Wall changes live in memory until "save",
// "Delete" or "OK" to the save question writes the whole file.
#pragma once

#include "ischemenamecheck.h"
#include "shell/cdropwidget.h"

#include <QPointer>
#include <memory>

namespace Ui {
class CDecCofingPanel;
}

class CDecoderDisplayBox;
class CDigiChannelCfgPanel;
class CMyFilterTreeView;
class CXmlDecoderPreProgramManager;
class QAction;
class QComboBox;
class QGraphicsView;
class QPushButton;
class QTreeWidget;
class QTVWallScene;
struct PREPROGRAM;

class CDecCofingPanel : public CDropWidget, public ISchemeNameCheck
{
    Q_OBJECT
public:
    enum MenuCode { Menu_Preview = 0, Menu_Config = 1, Menu_Delete = 2 };

    explicit CDecCofingPanel(QWidget *parent = nullptr);
    ~CDecCofingPanel() override;

    bool getSechemeNameExisting(const QString &name) const override;
    void updatePreProgram();

    void setVisible(bool visible) override;

    // What tests and the look walk reach.
    CMyFilterTreeView *decoderTree() const { return m_pDecoders; }
    CMyFilterTreeView *cameraTree() const { return m_pCameras; }
    QTVWallScene *wallScene() const { return scene; }
    QGraphicsView *wallView() const;
    QComboBox *schemeList() const;
    QPushButton *newButton() const;
    QPushButton *modifyButton() const;
    QPushButton *deleteButton() const;
    QPushButton *saveButton() const;
    CDecoderDisplayBox *displayBox() const;
    CDigiChannelCfgPanel *digiChannelPanel() const { return m_digiChlCfg; }
    CXmlDecoderPreProgramManager *store() const { return m_xmlDecoder.get(); }
    PREPROGRAM *currentScheme() const { return m_pCurScheme; }
    bool isEditable() const { return bEditable; }
    QString schemeFile() const { return m_filePath; }

public slots:
    void onNewScheme();
    void onModify(bool bModify = true);
    void onRemoveScheme();
    int onSavePreProgram(bool bHandle = true);
    void onComboScheme(int nIndex);
    void onShowDecoderDisplay(long decId);
    void onShowDecRightMenu(long decId, int nAuto = 1);
    void onMenuTriggered(QAction *action);
    void onTreeDecoderShow();
    void onTreeDecoderConfig();
    void onRemoveWnd();
    void onShowDigiChlCfg(long decId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createTree();
    void limitUi();
    void translate();
    PREPROGRAM *schemeAt(int index) const;

    std::unique_ptr<Ui::CDecCofingPanel> ui;
    QTreeWidget *m_pItemCameras = nullptr;
    CMyFilterTreeView *m_pDecoders = nullptr;
    CMyFilterTreeView *m_pCameras = nullptr;
    QTVWallScene *scene = nullptr;
    QPointer<CDecoderDisplayBox> m_displayBox;
    bool m_bDigiChlCfgShow = false;
    CDigiChannelCfgPanel *m_digiChlCfg = nullptr;
    std::unique_ptr<CXmlDecoderPreProgramManager> m_xmlDecoder;
    long m_curDecID = -1;
    PREPROGRAM *m_pCurScheme = nullptr;
    bool bModified = false;
    bool bEditable = false;
    bool bNew = false;
    QString m_filePath;
};
