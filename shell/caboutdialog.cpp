/*
 * Fills the about box from a version record. Both constructors end in build(), which sets up the
 * form, sizes it by the GUI scale, writes the texts, hides the rows without a value and adds a
 * close button by hand.
 */
#include "caboutdialog.h"
#include "ui_caboutdialog.h"

#include "core/cappversioninfo.h"
#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"

#include <QCoreApplication>
#include <QToolButton>

namespace {
constexpr int kWidthPx = 316;
constexpr int kHeightPx = 299;
constexpr int kLogoPx = 80;
constexpr int kCloseButtonPx = 20;
constexpr int kCloseRightPx = 25;

int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
} // namespace

CAboutDialog::CAboutDialog(QWidget *parent) : CAboutDialog(CAppVersionInfo::Instance()->versionInfo(), parent)
{
}

CAboutDialog::CAboutDialog(const VersionInfo &info, QWidget *parent)
    : CBoxDialog(parent), ui(std::make_unique<Ui::CAboutDialog>())
{
    build(info);
}

// Defaulted here because unique_ptr needs the complete Ui::CAboutDialog to delete it, and the
// header only declares that class.
CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::build(const VersionInfo &info)
{
    setObjectName(QStringLiteral("BoxDialog_CAboutDialog"));
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->labelTechTag->hide();
    ui->labelTech->hide();

    setFixedSize(scaled(kWidthPx), scaled(kHeightPx));
    // Must come before the logo is set: the picture is scaled to the label's size, which limitUi()
    // fixes.
    limitUi();

    ui->labelName->setText(info.strAppName);
    setWindowTitle(QCoreApplication::applicationName());

    const QPixmap logo(CStyleManager::picturePath(QStringLiteral("/icons/zorvik.png")));
    if (!logo.isNull())
        ui->labelLogo->setPixmap(logo.scaled(ui->labelLogo->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        ui->labelLogo->clear();

    ui->labelVersion->setText(info.version);
    ui->labelReleaseDate->setText(info.releaseDateTime.isValid()
                                      ? info.releaseDateTime.toString(QStringLiteral("yyyyMMdd"))
                                      : QString());
    ui->labelEmail->setText(info.email);
    ui->labelEmail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The address goes into rich text twice, as target and as caption, hence the escaping; an
    // empty one gives no link.
    ui->labelHomePage->setText(info.homepage.isEmpty()
                                   ? QString()
                                   : QStringLiteral("<a href=\"%1\">%1</a>").arg(info.homepage.toHtmlEscaped()));
    ui->labelHomePage->setOpenExternalLinks(true);

    // Tag and value vanish together when the text is empty. The home page is tested by its raw
    // address, and the date by the label's text, which is empty for an invalid date.
    const struct
    {
        QLabel *tag;
        QLabel *value;
        QString text;
    } rows[] = {{ui->labelVersionTag, ui->labelVersion, info.version},
                {ui->labelReleaseDateTag, ui->labelReleaseDate, ui->labelReleaseDate->text()},
                {ui->labelEmailTag, ui->labelEmail, info.email},
                {ui->labelHomePageTag, ui->labelHomePage, info.homepage}};
    for (const auto &row : rows) {
        row.tag->setVisible(!row.text.isEmpty());
        row.value->setVisible(!row.text.isEmpty());
    }

    m_close = new QToolButton(this);
    m_close->setFixedSize(scaled(kCloseButtonPx), scaled(kCloseButtonPx));
    m_close->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/buttons/sys_cls.png"))));
    m_close->setObjectName(QStringLiteral("SysClose"));
    m_close->setToolTip(tr("Close"));
    const float s = CMainIni::GetGuiScale();
    // At scale 1 the left edge lies at 316 - 25 = 291, so the 20-pixel button ends 5 pixels before
    // the right edge. width() is already final because setFixedSize() ran above. Vertically the
    // button is centred in the title height.
    m_close->move(int(float(width()) - float(kCloseRightPx) * s),
                  int((float(CMainIni::currentBoxDialogTitleHeight()) - float(kCloseButtonPx) * s) / 2));
    connect(m_close, &QToolButton::clicked, this, &CAboutDialog::onBtnClose);
}

void CAboutDialog::limitUi()
{
    ui->labelLogo->setFixedSize(scaled(kLogoPx), scaled(kLogoPx));
    ui->gridLayout->setContentsMargins(scaled(40), scaled(40), scaled(40), scaled(20));
}

void CAboutDialog::onBtnClose()
{
    close();
}

void CAboutDialog::showEvent(QShowEvent *)
{
}
