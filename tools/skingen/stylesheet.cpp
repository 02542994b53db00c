/*
 * Builds the text of a Qt style sheet for one scale from a fixed template. The two name lists are
 * turned into comma-separated selectors and put in place of the template's list markers, then the
 * user page rules are appended, and last a single pass turns each {{n}} into a pixel count. That
 * order matters, because the size pass must see the finished text. Colour keys such as #TextColor
 * and the @skinpath prefix pass through unchanged, so the result still needs both filled in before
 * Qt can use it as a style sheet.
 */
#include "stylesheet.h"

#include "userpictures.h"

#include <QRegularExpression>

// Object names of the windows that get the boxed look: the #BoxDialogBack ground and a one-pixel
// #Border frame. The rule made from them is limited to QDialog and its subclasses, and the frame
// is what sets them apart, since the plain QDialog rule already gives the same ground. A name on
// this list that belongs to a plain widget is not matched by that rule and needs one of its own,
// as the template has for QWidget#BoxDialog_CLPRRealPlayConfigWidget.
QStringList boxDialogNames()
{
    // Qt compares these with objectName() letter by letter, case included, so a spelling changed
    // here stops the match without any error. Names are given in full because nothing adds the
    // BoxDialog_ part, which is how CModifyDeviceIP and CRetrievePswDlg can stand in the same
    // list. Several names, among them BoxDialog_CInputDialog and CModifyDeviceIP, are also written
    // out in the template for their button heights and colours, so a rename has to be made there
    // too.
    return {
        "BoxDialog_CPointTourDialog", "BoxDialog_CFaceDetectSelectAreaConfig", "BoxDialog_PeriodSettingDlg",
        "BoxDialog_CAreaSelect", "BoxDialog_CVellAreaSelect", "BoxDialog_RregulationPainting",
        "BoxDialog_RegulationSettingDiagnosis", "BoxDialog_RegulationGoods", "BoxDialog_CChannelNameSet",
        "BoxDialog_CDSTSettingDlg", "BoxDialog_COsdInfoDlg", "BoxDialog_CRemoteChannelDlg",
        "BoxDialog_CRemoteNetSetDlg", "BoxDialog_CUserManagerAddGroup", "BoxDialog_CUserManagerAddUser",
        "BoxDialog_CUserManagerDeleteGroup", "BoxDialog_CUserManagerModifyPassword",
        "BoxDialog_CUserManagerModifyUser", "BoxDialog_CDiskPartitionWidget", "BoxDialog_CAddGroupDlg",
        "BoxDialog_CChoiceGroupDlg", "BoxDialog_CDeviceEditDlg", "BoxDialog_CShowDimenCode",
        "BoxDialog_CEditMapSources", "BoxDialog_LogStorageDlg", "BoxDialog_CAboutDialog",
        "BoxDialog_CAddViewProjectDlg", "BoxDialog_CCaptureDlg", "BoxDialog_CLprConfigDialog",
        "BoxDialog_CLPRRealPlayConfigWidget", "BoxDialog_CTourProjectConfig", "BoxDialog_CUserAuthorityDlg",
        "BoxDialog_CLinkProjectConfig", "BoxDialog_CInputDialog",
        "CModifyDeviceIP",
        "CRetrievePswDlg",
    };
}

// Object names of the pages that share the #MainBack ground with the main window. They are matched
// by name alone, whatever the widget's class, so a page may be derived from any widget type. The
// order of the list has no effect, as all the names end up in front of one and the same block.
QStringList functionPageNames()
{
    // The list must not become empty: in the template its marker follows "#CWaitingWidget," and an
    // empty replacement would leave that comma directly before the opening brace, which is not a
    // valid selector list. MainWidget_CBatchUpgradeWidget, MainWidget_CBackupWidget and
    // MainWidget_CTourConfigWidget also have rules of their own in the template, which have to
    // follow a rename.
    return {
        "MainWidget_AlarmConfigWidget", "MainWidget_CAlarmInfoWidget", "MainWidget_CBatchUpgradeWidget",
        "MainWidget_CDeviceConfigWidget", "MainWidget_CDeviceManagerWidget", "MainWidget_CEMapWidget",
        "MainWidget_CLogInfoWidget", "MainWidget_CPlaybackWidget", "MainWidget_CRealPlayWidget",
        "MainWidget_CRecordPlanWidget", "MainWidget_CRecordSettingsWidget", "MainWidget_CSystemConfigWidget",
        "MainWidget_CTourConfigWidget", "MainWidget_UserManageWidget", "MainWidget_CBackupWidget",
        "MainWidget_BallastConfigWidget", "MainWidget_CDecCofingPanel",
    };
}

namespace {

// Makes one selector per name in the form prefix, '#', name, suffix. With the names A and B and
// the prefix QDialog the result is "QDialog#A," and "QDialog#B" on two lines. Prefix and suffix
// are repeated for each name because in a style sheet they bind to their own selector and not to
// the whole list: "QDialog#A, #B" would let B match any class. An empty prefix gives "#A", which
// matches by object name alone.
QString selectors(const QStringList &names, const QString &prefix, const QString &suffix = QString())
{
    // The selectors are gathered in a list first so that the separator can be left to join(), with
    // no special case for the first or the last one.
    QStringList out;
    // Names go in as they are, with no escaping and no removal of duplicates. They must therefore
    // be plain identifiers, as a space or a dot would change the meaning of the selector; a name
    // given twice merely repeats its selector.
    for (const QString &n : names)
        out << prefix + QLatin1Char('#') + n + suffix;
    // join() puts the comma between entries and none after the last, so the text can stand right
    // before " {". A single name comes out without a comma, and an empty list gives an empty
    // string. The line break only keeps the generated sheet readable.
    return out.join(QStringLiteral(",\n"));
}

// "{{n}}" is n design pixels; every size of the sheet goes through it.
const char *const kTemplate = R"SS(/* Zorvik style sheet: colours are skin keys, sizes are for this scale folder. */

QWidget {
    color: #TextColor;
    selection-background-color: #SelectColor;
    selection-color: #EditText;
}
QToolTip {
    color: #EditText;
    background-color: #PanelColor;
    border: 1px solid #Border;
    padding: {{4}}px {{6}}px;
}

/* ---- main window and function pages ---------------------------------- */
#MainWindow, #MainTop, #HomeWidget, #CWaitingWidget,
@FUNCTION_PAGES {
    background-color: #MainBack;
}
#MainTabBar, #DlgTitleBar {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #MainTitleBackBegin, stop:1 #MainTitleBackEnd);
    border-bottom: 1px solid #DarkBorder;
}
#DlgTitleBar QLabel { color: #BandText; }
#MainTab { background: transparent; }
QToolButton#MainTapButton {
    color: #BandText;
    background: transparent;
    border: none;
    border-bottom: {{3}}px solid transparent;
    padding: {{4}}px {{2}}px {{2}}px {{2}}px;
}
QToolButton#MainTapButton:hover { background-color: rgba(255, 255, 255, 18); }
QToolButton#MainTapButton:checked {
    background-color: rgba(255, 255, 255, 28);
    border-bottom: {{3}}px solid #AccentColor;
}
QToolButton#TabCloseButton { border: none; background: transparent; }
QToolButton#BtnHidenTabs, QToolButton#BtnUpdate, QToolButton#BtnSkin,
QToolButton#SysMin, QToolButton#SysMax, QToolButton#SysClose {
    border: none;
    border-radius: {{4}}px;
    background: transparent;
}
QToolButton#BtnHidenTabs:hover, QToolButton#BtnUpdate:hover, QToolButton#BtnSkin:hover,
QToolButton#SysMin:hover, QToolButton#SysMax:hover {
    background-color: rgba(255, 255, 255, 30);
}
QToolButton#SysClose:hover { background-color: #AlarmColor; }
QToolButton#BtnAbout, QLabel#BtnAbout {
    color: #BandText;
    background: transparent;
    border: none;
    padding: 0px {{6}}px;
}
QToolButton#BtnAbout:hover { color: #AccentColor; }
/* The desktop alarm tip: its group box is only a backdrop (transparent when
   idle, a grey pill when alerting), so none of the group-box frame applies;
   the count is dark on the grey pill. */
#CDesktopInfoTipWidget QGroupBox {
    margin: 0px;
    padding: 0px;
    border: none;
}
#CDesktopInfoTipWidget QLabel#BtnAbout {
    color: #10151B;
    font-weight: bold;
    padding: 0px;
    background: transparent;
}

/* ---- home page ---------------------------------------------------------- */
#ButtonPanelGroup {
    color: #TitleTextColor;
    font-weight: bold;
    background-color: #PanelColor;
    border: 1px solid #Border;
    border-radius: {{8}}px;
    margin-top: {{14}}px;
    padding: {{18}}px {{10}}px {{10}}px {{10}}px;
}
#ButtonPanelGroup::title {
    subcontrol-origin: margin;
    left: {{14}}px;
    padding: 0px {{6}}px;
}
#ButtonPannel { background: transparent; border: none; }
/* Tile captions sit on the lower part of the (blue) tile pictures. */
QLabel#FunButtonCaption { color: #FFFFFF; background: transparent; }
#ButtonPannelTip { color: #DimTextColor; }

/* ---- dialogs ------------------------------------------------------------ */
QDialog { background-color: #BoxDialogBack; }
@BOX_DIALOGS {
    background-color: #BoxDialogBack;
    border: 1px solid #Border;
}
/* The plate live side panel: a page that wears the boxed dialogs' ground. */
QWidget#BoxDialog_CLPRRealPlayConfigWidget { background-color: #BoxDialogBack; }
/* The security questions window: a page shown as a boxed window. */
QWidget#CUserManagerSafeQustion { background-color: #BoxDialogBack; border: 1px solid #Border; }
#LoginDlg { background-color: #LoginBack; }
#WizardDlg { background-color: #WizardBack; border: 1px solid #Border; }
#WizardDlg QLabel, #WizardDlg QRadioButton, #WizardDlg QCheckBox { color: #TextColor; background: transparent; }
#LoginDlg QLabel { color: #TextColor; }
QLabel#Licence { color: #DimTextColor; }
#CAboutDialog QLabel { color: #TextColor; }
#CMessageBox QLabel, QLabel#qt_msgbox_label { color: #TextColor; background: transparent; }

/* ---- buttons ------------------------------------------------------------ */
QPushButton, QToolButton#CommonToolButton, QPushButton#CommonToolButton {
    color: #ButtonText;
    background-color: #HoverColor;
    border: 1px solid #Border;
    border-radius: {{4}}px;
    padding: {{2}}px {{10}}px;
    min-height: {{18}}px;
}
QPushButton:hover, QToolButton#CommonToolButton:hover, QPushButton#CommonToolButton:hover {
    background-color: #AccentColor;
    border-color: #AccentColor;
    color: #FFFFFF;
}
QPushButton:pressed, QToolButton#CommonToolButton:pressed, QPushButton#CommonToolButton:pressed {
    background-color: #PressedColor;
    border-color: #PressedColor;
    color: #FFFFFF;
}
QPushButton:disabled, QToolButton#CommonToolButton:disabled, QPushButton#CommonToolButton:disabled {
    color: #DimTextColor;
    background-color: #PanelColor;
    border-color: #Border;
}
QPushButton:focus, QToolButton#CommonToolButton:focus { border-color: #AccentColor; }
/* Message-box buttons have a fixed height: no minimum that would push the
   bottom border out of it. */
#msgbox_buttonbox QPushButton { min-height: 0px; padding: 0px {{6}}px; }
/* The wizard's and the batch upgrade page's buttons are 25 units tall. */
#WizardDlg QToolButton#CommonToolButton, #MainWidget_CBatchUpgradeWidget QToolButton#CommonToolButton {
    min-height: 0px; padding: 0px {{6}}px;
}
/* The device user dialogs' and the security questions window's buttons are
   25 units tall too. */
#BoxDialog_CUserManagerAddGroup QToolButton#CommonToolButton,
#BoxDialog_CUserManagerAddUser QToolButton#CommonToolButton,
#BoxDialog_CUserManagerDeleteGroup QToolButton#CommonToolButton,
#BoxDialog_CUserManagerModifyPassword QToolButton#CommonToolButton,
#BoxDialog_CUserManagerModifyUser QToolButton#CommonToolButton, #CUserManagerSafeQustion QPushButton#CommonToolButton {
    min-height: 0px; padding: 0px {{6}}px;
}
/* The device address dialog's buttons ("Auto GetAddress", "Modify", "Cancel"). */
#CModifyDeviceIP QToolButton {
    color: #ButtonText;
    background-color: #HoverColor;
    border: 1px solid #Border;
    border-radius: {{4}}px;
    padding: 0px;
}
#CModifyDeviceIP QToolButton:hover { background-color: #AccentColor; border-color: #AccentColor; color: #FFFFFF; }
#CModifyDeviceIP QToolButton:pressed { background-color: #PressedColor; border-color: #PressedColor; color: #FFFFFF; }
#CModifyDeviceIP QToolButton:disabled { color: #DimTextColor; background-color: #PanelColor; }
/* The add-map dialog's buttons are at least as tall as its fields (25 units). */
#BoxDialog_CEditMapSources QPushButton { min-height: {{20}}px; }
/* The scheme-name dialog's buttons too. */
#BoxDialog_CInputDialog QPushButton { min-height: {{20}}px; }

/* Channel number squares: the whole square holds the number ("All", "128"). */
QToolButton#CheckButton {
    color: #TextColor;
    background-color: #InputColor;
    border: 1px solid #Border;
    border-radius: {{3}}px;
    padding: 0px;
}
QToolButton#CheckButton:hover { border-color: #AccentColor; }
QToolButton#CheckButton:checked {
    color: #FFFFFF;
    background-color: #AccentColor;
    border-color: #AccentColor;
}

/* Page buttons ("Previous Page", "Next Page"): off until there is a page. */
QToolButton#EnableToolButton {
    color: #ButtonText;
    background-color: #HoverColor;
    border: 1px solid #Border;
    border-radius: {{4}}px;
    padding: {{2}}px {{10}}px;
}
QToolButton#EnableToolButton:hover { background-color: #AccentColor; border-color: #AccentColor; color: #FFFFFF; }
QToolButton#EnableToolButton:pressed { background-color: #PressedColor; border-color: #PressedColor; color: #FFFFFF; }
QToolButton#EnableToolButton:disabled { color: #DimTextColor; background-color: #PanelColor; border-color: #Border; }

QCheckBox, QCheckBox#CommonCheckButton, QRadioButton { spacing: {{6}}px; color: #TextColor; background: transparent; }
QCheckBox::indicator, QCheckBox#CommonCheckButton::indicator { width: {{16}}px; height: {{16}}px; }
QCheckBox::indicator:unchecked { image: url(@skinpath/buttons/Check.png); }
QCheckBox::indicator:checked { image: url(@skinpath/buttons/Checked.png); }
QCheckBox::indicator:disabled { image: url(@skinpath/buttons/Check_dis.png); }
QCheckBox:disabled, QRadioButton:disabled { color: #DimTextColor; }
QRadioButton::indicator { width: {{16}}px; height: {{16}}px; }
QRadioButton::indicator:unchecked { image: url(@skinpath/buttons/Radio.png); }
QRadioButton::indicator:checked { image: url(@skinpath/buttons/Radio_checked.png); }
QRadioButton::indicator:disabled { image: url(@skinpath/buttons/Radio_dis.png); }
/* The check boxes in the rows of tables and trees look like the others. */
QAbstractItemView::indicator { width: {{16}}px; height: {{16}}px; }
QAbstractItemView::indicator:unchecked { image: url(@skinpath/buttons/Check.png); }
QAbstractItemView::indicator:checked { image: url(@skinpath/buttons/Checked.png); }
QAbstractItemView::indicator:indeterminate { image: url(@skinpath/buttons/Checked.png); }
QAbstractItemView::indicator:disabled { image: url(@skinpath/buttons/Check_dis.png); }

/* ---- input -------------------------------------------------------------- */
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateTimeEdit, QTimeEdit, QDateEdit, QComboBox {
    color: #EditText;
    background-color: #InputColor;
    border: 1px solid #Border;
    border-radius: {{4}}px;
    padding: {{2}}px {{6}}px;
    min-height: {{20}}px;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QDateTimeEdit:focus, QComboBox:focus {
    border-color: #AccentColor;
}
QLineEdit:disabled, QSpinBox:disabled, QComboBox:disabled, QDateTimeEdit:disabled {
    color: #DimTextColor;
    background-color: #PanelColor;
}
/* The four parts of an address field keep the field's frame and colour; each
   part drops the borders at its seams, so together they read as one box. */
QLineEdit#IPLineEdit { padding: 0px; min-height: 0px; border-radius: 0px; }
/* The dots between the parts carry the field's frame above and below. */
CMyIpAddrEdit > QLabel {
    color: #EditText;
    background-color: #InputColor;
    border: 1px solid #Border;
    border-left: none;
    border-right: none;
    padding: 0px;
}
CMyIpAddrEdit > QLabel:disabled { color: #DimTextColor; background-color: #PanelColor; }
/* The backup page's path fields are as tall as its buttons (25 units). */
#MainWidget_CBackupWidget QLineEdit { min-height: {{19}}px; }
/* Spin boxes and date/time fields: once their frame is styled the arrows
   must be pictures of the skin, or they draw nothing. */
QSpinBox::up-button, QDoubleSpinBox::up-button, QDateTimeEdit::up-button {
    subcontrol-origin: border;
    subcontrol-position: top right;
    width: {{16}}px;
    border: none;
    background: transparent;
}
QSpinBox::down-button, QDoubleSpinBox::down-button, QDateTimeEdit::down-button {
    subcontrol-origin: border;
    subcontrol-position: bottom right;
    width: {{16}}px;
    border: none;
    background: transparent;
}
QSpinBox::up-button:hover, QDoubleSpinBox::up-button:hover, QDateTimeEdit::up-button:hover,
QSpinBox::down-button:hover, QDoubleSpinBox::down-button:hover, QDateTimeEdit::down-button:hover {
    background-color: #HoverColor;
}
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow, QDateTimeEdit::up-arrow {
    image: url(@skinpath/buttons/spin_up.png);
    width: {{8}}px;
    height: {{5}}px;
}
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow, QDateTimeEdit::down-arrow {
    image: url(@skinpath/buttons/spin_down.png);
    width: {{8}}px;
    height: {{5}}px;
}
/* A date field with a calendar drops it down from the same arrow. */
QDateTimeEdit::drop-down { border: none; width: {{18}}px; }
QComboBox::drop-down { border: none; width: {{18}}px; }
QComboBox::down-arrow { image: url(@skinpath/buttons/combo_arrow.png); width: {{10}}px; height: {{10}}px; }
/* The camera page's on/off boxes are 50 units wide: "OFF" keeps the room
   beside a narrower arrow. */
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxBlacklight,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxMirror,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxAntiFlashing,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxAutoIris,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxFlip,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxIRSwap,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxNoRedFaceExposure { padding: {{2}}px {{2}}px {{2}}px {{4}}px; }
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxBlacklight::drop-down,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxMirror::drop-down,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxAntiFlashing::drop-down,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxAutoIris::drop-down,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxFlip::drop-down,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxIRSwap::drop-down,
#DeviceConfigWidget_CCameraParamConfig QComboBox#comboBoxNoRedFaceExposure::drop-down { width: {{14}}px; }
QComboBox QAbstractItemView {
    color: #EditText;
    background-color: #PanelColor;
    border: 1px solid #Border;
    selection-background-color: #AccentColor;
    selection-color: #FFFFFF;
    outline: 0px;
}

/* ---- views -------------------------------------------------------------- */
QTableView, QTreeView, QListView {
    color: #TextColor;
    background-color: #PanelColor;
    alternate-background-color: #BoxDialogBack;
    border: 1px solid #Border;
    gridline-color: #Border;
    outline: 0px;
}
QTableView::item:selected, QTreeView::item:selected, QListView::item:selected {
    background-color: #SelectColor;
    color: #EditText;
}
QTreeView::item:hover, QListView::item:hover { background-color: #HoverColor; }
/* Where the columns end before the table does, the header goes on. */
QHeaderView { background-color: #BoxDialogBack; }
QHeaderView::section {
    color: #TitleTextColor;
    background-color: #BoxDialogBack;
    border: none;
    border-right: 1px solid #Border;
    border-bottom: 1px solid #Border;
    padding: {{4}}px {{6}}px;
}
/* A scroll area fills its contents with the platform's light window colour:
   they show the page under them instead. */
QScrollArea > QWidget#qt_scrollarea_viewport > QWidget { background: transparent; }
QTabWidget::pane { border: 1px solid #Border; background-color: #PanelColor; top: -1px; }
QTabBar::tab {
    color: #DimTextColor;
    background-color: #BoxDialogBack;
    border: 1px solid #Border;
    border-bottom: none;
    padding: {{5}}px {{14}}px;
    margin-right: {{2}}px;
    border-top-left-radius: {{4}}px;
    border-top-right-radius: {{4}}px;
}
QTabBar::tab:selected { color: #TextColor; background-color: #PanelColor; border-top: {{2}}px solid #AccentColor; }
QTabBar::tab:hover:!selected { color: #TextColor; }
QGroupBox {
    color: #TitleTextColor;
    border: 1px solid #Border;
    border-radius: {{6}}px;
    margin-top: {{12}}px;
    padding-top: {{8}}px;
}
QGroupBox::title { subcontrol-origin: margin; left: {{10}}px; padding: 0px {{4}}px; }
QProgressBar {
    color: #TextColor;
    background-color: #InputColor;
    border: 1px solid #Border;
    border-radius: {{4}}px;
    text-align: center;
    min-height: {{14}}px;
}
QProgressBar::chunk { background-color: #AccentColor; border-radius: {{3}}px; }
QMenu {
    color: #TextColor;
    background-color: #PanelColor;
    border: 1px solid #Border;
    padding: {{4}}px 0px;
}
QMenu::item { padding: {{5}}px {{24}}px {{5}}px {{16}}px; }
QMenu::item:selected { background-color: #AccentColor; color: #FFFFFF; }
QMenu::separator { height: 1px; background: #Border; margin: {{4}}px {{8}}px; }

/* ---- tool strip under a video grid ------------------------------------- */
/* Its groups are backdrops without a title: none of the group-box margins. */
QGroupBox#VToolBtnPanelGroup, QFrame#VToolBtnPanelGroup {
    background-color: #StripColor;
    border: 1px solid #Border;
    border-radius: {{4}}px;
    margin: 0px;
    padding: 0px;
}
QToolButton#VToolBtn {
    border: none;
    border-radius: {{3}}px;
    background: transparent;
    padding: 0px;
}
QToolButton#VToolBtn:hover { background-color: rgba(255, 255, 255, 30); }
QToolButton#VToolBtn:pressed { background-color: #PressedColor; }

/* ---- scroll bars -------------------------------------------------------- */
QScrollBar:vertical, QScrollBar#VerticalScrollBar {
    background: transparent;
    width: {{10}}px;
    margin: 0px;
}
QScrollBar:horizontal, QScrollBar#HorizontalScrollBar {
    background: transparent;
    height: {{10}}px;
    margin: 0px;
}
QScrollBar::handle:vertical { background: #Border; border-radius: {{4}}px; min-height: {{28}}px; margin: {{1}}px; }
QScrollBar::handle:horizontal { background: #Border; border-radius: {{4}}px; min-width: {{28}}px; margin: {{1}}px; }
QScrollBar::handle:hover { background: #DimTextColor; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
/* The square between two scroll bars is theirs, not a patch of its own. */
QAbstractScrollArea::corner { background: transparent; border: none; }

/* ---- separator lines ------------------------------------------------------ */
QFrame[frameShape="4"], QFrame[frameShape="5"] { border: none; background-color: #Border; }
QFrame[frameShape="4"] { min-height: 1px; max-height: 1px; }
QFrame[frameShape="5"] { min-width: 1px; max-width: 1px; }

/* ---- overlays and small widgets ----------------------------------------- */
QLabel#PageDisabledForwordPic, QLabel#DesktopInfoForwordMovie { background: transparent; }
#CoverageWidget { background-color: rgba(0, 0, 0, 110); border: 1px solid #AccentColor; }
/* Privacy masks keep the colour of their own palette (white, or green when they cannot be closed). */
#CoverageWidget { background: none; border: none; }
#actionbar { background-color: #PanelColor; border-right: 1px solid #Border; }
/* Device panel: title buttons and drawer-box headers share one look. */
#DeviceTreeWidget, #DeviceTreeFrame, #DeviceProjectTable { background-color: #PanelColor; border: none; }
QToolButton#DeviceTreeTitleButton, QToolButton#DrawerBoxItem {
    color: #TextColor;
    font-weight: bold;
    background-color: #BoxDialogBack;
    border: none;
    border-top: 1px solid #Border;
    border-bottom: 1px solid #Border;
    padding: 0px {{8}}px;
}
QToolButton#DeviceTreeTitleButton:hover, QToolButton#DrawerBoxItem:hover { background-color: #HoverColor; }
QToolButton#DeviceTreeTitleButton:pressed, QToolButton#DrawerBoxItem:pressed,
QToolButton#DrawerBoxItem:checked {
    background-color: #SelectColor;
    border-bottom: {{2}}px solid #AccentColor;
}
#DeviceProjectTable QTreeView, QListView#ViewProjectTable, QTreeView#FileterTreeView {
    color: #TextColor;
    background-color: #PanelColor;
    border: none;
    show-decoration-selected: 1;
}
QListView#ViewProjectTable::item, QTreeView#FileterTreeView::item { min-height: {{22}}px; }
#FileterWidget QLineEdit {
    border: none;
    border-bottom: 1px solid #Border;
    border-radius: 0px;
    background-color: #InputColor;
}
#FileterWidget QLineEdit:focus { border-bottom: 1px solid #AccentColor; }
QTableView#TableFrozen { border: none; }
#CDrawerBox { background-color: #PanelColor; border: none; }
#ItemOperationWidget { background: transparent; }
#ItemOperationWidget QToolButton { border: none; background: transparent; padding: {{1}}px; }
#ItemOperationWidget QToolButton:hover { background-color: #HoverColor; border-radius: {{3}}px; }
/* The tour projects panel scrolls over the page: the page's colour shows
   under it and under its group titles, not the platform's light window. */
#MainWidget_CTourConfigWidget QScrollArea,
#MainWidget_CTourConfigWidget QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; border: none; }
QFrame#CTourNodeWidget { background-color: #PanelColor; border: 1px solid #Border; border-radius: {{4}}px; }
QToolButton#AddTourNodeButton { border: none; background: transparent; border-image: url(@skinpath/buttons/tourAdd.png); }
QToolButton#AddTourNodeButton:hover { border-image: url(@skinpath/buttons/tourAdd_over.png); }
QToolButton#TabEditButton { border: none; background: transparent; border-image: url(@skinpath/buttons/tourEdit.png); }
QToolButton#TabEditButton:hover { border-image: url(@skinpath/buttons/tourEdit_over.png); }
QToolButton#TabDeleteButton { border: none; background: transparent; border-image: url(@skinpath/buttons/tourDelete.png); }
QToolButton#TabDeleteButton:hover { border-image: url(@skinpath/buttons/tourDelete_over.png); }

/* ---- colour panel --------------------------------------------------------- */
/* A frameless window of its own over the video: it wears the boxed dialogs'
   ground, on which the skin's texts read, and its "Reset" is a common button. */
QFrame#ColorControlWidget {
    background-color: #BoxDialogBack;
    border: 1px solid #Border;
}
QToolButton#ColorToolButton {
    color: #ButtonText;
    background-color: #HoverColor;
    border: 1px solid #Border;
    border-radius: {{4}}px;
    padding: 0px {{6}}px;
}
QToolButton#ColorToolButton:hover { background-color: #AccentColor; border-color: #AccentColor; color: #FFFFFF; }
QToolButton#ColorToolButton:pressed { background-color: #PressedColor; border-color: #PressedColor; color: #FFFFFF; }

/* ---- PTZ panel ------------------------------------------------------------ */
/* The direction pad: every sector button covers the whole pad, masked to its
   sector, and shows its part of one picture of the pad. */
CCommandButton#PtzButtons {
    border: none;
    padding: 0px;
    background-color: transparent;
    background-image: url(@skinpath/buttons/ptz_pad.png);
    background-position: top left;
    background-repeat: no-repeat;
}
CCommandButton#PtzButtons:hover { background-image: url(@skinpath/buttons/ptz_pad_hover.png); }
CCommandButton#PtzButtons:pressed { background-image: url(@skinpath/buttons/ptz_pad_pressed.png); }
CCommandButton#PtzButtons:disabled { background-image: url(@skinpath/buttons/ptz_pad.png); }
/* The preset and cruise lists are as tall as the small buttons beside them
   (20 units): the common padding would leave their numbers no room. */
#PtzCtrlPanel QComboBox { min-height: 0px; padding: 0px {{4}}px; }
)SS";

} // namespace

// Returns the whole sheet for one scale, where 1.0 gives the design sizes. The scale should be
// positive: with zero or a negative value every non-zero {{n}} would end up as 1. Sizes written
// without braces, such as the 1px borders and the -1px offset of the tab pane, are not touched and
// stay the same at every scale. No input is reported as an error; a marker that is not recognised
// simply stays in the text.
QString styleSheetFor(qreal scale)
{
    // A fresh copy is taken on each call, so the replacements below never reach the shared
    // template. The conversion makes one character of each byte, so the template has to stay
    // within Latin-1; a character stored as several UTF-8 bytes would come out as several wrong
    // ones.
    QString sheet = QString::fromLatin1(kTemplate);
    // The empty prefix is deliberate in its effect: the pages join a rule whose other members,
    // such as #MainWindow and #HomeWidget, are also matched by name only. The marker must be
    // spelled exactly as in the template, since replace() does nothing when it finds no match and
    // the marker would then remain in the sheet.
    sheet.replace(QStringLiteral("@FUNCTION_PAGES"), selectors(functionPageNames(), QString()));
    // Here the list is the entire selector of its block, so it brings no leading comma, and an
    // empty list would leave a block with no selector. The QDialog prefix also makes these
    // selectors more specific than a bare "#name", which matters when a rule for the same window
    // sets the same property.
    sheet.replace(QStringLiteral("@BOX_DIALOGS"), selectors(boxDialogNames(), QStringLiteral("QDialog")));
    // Appended after the list markers are replaced and before the sizes are worked out. Text added
    // here can therefore use {{n}}, but @FUNCTION_PAGES or @BOX_DIALOGS in it would stay as
    // written. Being last, its rules also win over template rules of equal specificity that set
    // the same property, so moving this above the template would change how pages look. Its bytes
    // are read as Latin-1 too.
    sheet += QLatin1String(userPageStyleTemplate());

    // Static, so the pattern is compiled once and shared by later calls. The braces are escaped
    // because a bare one can start a repeat count in a regular expression. Two braces and nothing
    // but digits between them are required, which keeps the single braces of ordinary rule blocks
    // out of it. Forms such as {{1.5}}, {{-1}} or {{ 4 }} do not match and would be left in the
    // sheet as they are.
    static const QRegularExpression size(QStringLiteral("\\{\\{(\\d+)\\}\\}"));
    // The result grows in a string of its own. Writing the numbers back into the sheet would shift
    // the text, as "{{4}}" has five characters and "6" has one, and the match positions that
    // follow would no longer fit.
    QString out;
    // Position in the sheet, not in the output, of the first character not yet copied. Everything
    // before it has been copied or replaced.
    qsizetype last = 0;
    // Matches come from left to right and do not overlap, which is what lets one forward pass do
    // the work. The sheet must not be changed from here on, because the positions used below refer
    // to it.
    auto it = size.globalMatch(sheet);
    // Take "padding: {{4}}px {{6}}px;" at scale 1.5. The first match starts at 9, so "padding: "
    // is copied, 6 is written and the position moves to 14. The second starts at 17, so "px " is
    // copied, 9 is written and the position moves to 22. The tail "px;" is left for after the
    // loop, giving "padding: 6px 9px;".
    while (it.hasNext()) {
        // Group 0 is the whole marker with its braces and sets what is cut out; group 1 holds the
        // digits alone.
        const auto m = it.next();
        // Copies the text between the previous marker and this one unchanged, including the "px"
        // that follows a marker. Two markers side by side give a length of zero and add nothing.
        out += sheet.mid(last, m.capturedStart() - last);
        // The pattern guarantees digits, so this can fail only when the number is too large for an
        // int. toInt() then returns 0, and the size is written as 0.
        const int design = m.captured(1).toInt();
        // The product is cut down, not rounded: 5 at 1.5 is 7.5 and becomes 7. The lower limit of
        // 1 keeps thin lines and small gaps from vanishing, so 1 at 0.75 gives 1 and not 0, while
        // a size meant to be 0 stays 0. Each size is cut by itself, so parts may add up to less
        // than their total: at 1.5 two sizes of 3 give 4 + 4 = 8, but one of 6 gives 9.
        out += QString::number(design == 0 ? 0 : qMax(1, int(design * scale)));
        // Moves past the closing braces, so the marker itself is never copied. Without this step
        // the next round would copy the text before it a second time.
        last = m.capturedEnd();
    }
    // Adds what follows the last marker, without which the sheet would break off in the middle of
    // a rule. If there was no marker at all, the position is still 0 and this copies the whole
    // sheet.
    out += sheet.mid(last);
    // By now the page and dialog lists are filled in and the sizes are plain numbers. The colour
    // keys and the @skinpath in the image addresses are still there, so the same text can serve
    // skins with different colours at this scale.
    return out;
}
