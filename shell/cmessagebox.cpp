#include "cmessagebox.h"

#include "core/ini/cmainini.h"
#include "core/testplan.h"
#include "core/testseam.h"
#include "shell/cstylemanager.h"
#include "shell/framelesswidget.h"
#include "shell/ownedwindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {
constexpr int kColorBack = 34;
constexpr int kIconPx = 32;
constexpr int kBoxMinWidthPx = 250;
constexpr int kBoxMinHeightPx = 80;
constexpr int kButtonWidthPx = 70;
constexpr int kButtonHeightPx = 22;
constexpr int kGridSpacingPx = 10;
constexpr qreal kLayerOpacity = 0.5;
constexpr int kBoxWithoutLayerMs = 1000;
// The widest the box proper grows for a long text: its lines wrap at that
// width, and never wider than two thirds of the screen.
constexpr int kBoxMaxWidthPx = 600;
// Where a word is broken when it is wider than a line (a path): invisible,
// so what is drawn is the text as given.
constexpr QChar kSoftBreak(u'\u200B');

int scaled(int designPx)
{
    return int(designPx * CMainIni::GetGuiScale());
}

const char *kindName(CMessageBox::Icon icon)
{
    switch (icon) {
    case CMessageBox::Question: return "question";
    case CMessageBox::Warning: return "warning";
    case CMessageBox::Critical: return "critical";
    case CMessageBox::Information: return "information";
    case CMessageBox::NoIcon: break;
    }
    return "message";
}

// Breaks in every run of characters without a space that is wider than
// `width`: after the last path separator or punctuation that still fits
// on the line, else before the character that no longer fits.
QString breakLongWords(const QString &text, const QFontMetrics &fm, int width)
{
    QString out;
    out.reserve(text.size() + 16);
    QString run;
    const auto flush = [&] {
        if (fm.horizontalAdvance(run) <= width) {
            out += run;
            run.clear();
            return;
        }
        int lineStart = 0;
        int lastBreak = -1;
        for (int i = 0; i < run.size(); ++i) {
            if (fm.horizontalAdvance(run.mid(lineStart, i - lineStart + 1)) > width && i > lineStart) {
                const int at = lastBreak > lineStart ? lastBreak : i;
                out += run.mid(lineStart, at - lineStart) + kSoftBreak;
                lineStart = at;
                lastBreak = -1;
            }
            const QChar c = run.at(i);
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.') || c == QLatin1Char('-')
                || c == QLatin1Char('_') || c == QLatin1Char(':') || c == QLatin1Char(','))
                lastBreak = i + 1;
        }
        out += run.mid(lineStart);
        run.clear();
    };
    for (const QChar c : text) {
        if (c.isSpace()) {
            flush();
            out += c;
        } else {
            run += c;
        }
    }
    flush();
    return out;
}
} // namespace

CMessageBox::CMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                         QWidget *parent, bool center)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    init(title, text);
    setIcon(icon);
    placeLayer(parent, center);
    buttonBox->setStandardButtons(QDialogButtonBox::StandardButtons(int(buttons)));
}

CMessageBox::CMessageBox(QWidget *parent) : QDialog(parent)
{
    if (parent)
        setGeometry(parent->geometry());
    init(QString(), QString());
}

void CMessageBox::init(const QString &title, const QString &text)
{
    // A dialog window, so the window system learns that it belongs to the
    // layer (a plain window is tied to nothing and may be stacked below it).
    m_box = new QFrame(this, Qt::Dialog | Qt::FramelessWindowHint);
    m_box->installEventFilter(this);
    m_box->setObjectName(QStringLiteral("CMessageBox"));
    m_box->setMinimumSize(scaled(kBoxMinWidthPx), scaled(kBoxMinHeightPx));

    label = new QLabel(m_box);
    label->setObjectName(QStringLiteral("qt_msgbox_label"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    label->setOpenExternalLinks(true);
    label->setIndent(9);
    label->setContentsMargins(scaled(2), 0, scaled(30), 0);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);

    iconLabel = new QLabel(m_box);
    iconLabel->setObjectName(QStringLiteral("msgboxex_icon_label"));
    iconLabel->setFixedSize(scaled(kIconPx), scaled(kIconPx));
    iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    buttonBox = new QDialogButtonBox(m_box);
    buttonBox->setObjectName(QStringLiteral("msgbox_buttonbox"));
    buttonBox->setCenterButtons(true);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &CMessageBox::_q_buttonClicked);

    auto *line = new QFrame(m_box);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *grid = new QGridLayout(m_box);
    const int margin = scaled(kGridSpacingPx);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(margin);
    grid->setVerticalSpacing(margin);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->addWidget(iconLabel, 0, 0, Qt::AlignVCenter);
    grid->addWidget(label, 0, 1);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(buttonBox, 3, 0, 1, 2);

    if (!title.isEmpty() || !text.isEmpty()) {
        setWindowTitle(title);
        m_box->setWindowTitle(title);
        setText(text);
    }
    setModal(true);
    setWindowOpacity(kLayerOpacity);
}

void CMessageBox::placeLayer(QWidget *parent, bool center)
{
    fitBox();
    const QRect boxRect(QPoint(), m_box->size());
    if (parent && !center) {
        setGeometry(QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()));
        if (parent->isVisible())
            m_backdrop = parent->grab();
    } else if (parent) {
        const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
        setGeometry(QRect(origin + QPoint((parent->width() - boxRect.width()) / 2,
                                          (parent->height() - boxRect.height()) / 2),
                          boxRect.size()));
    } else {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1440, 900);
        setGeometry(QRect(desktop.topLeft() + QPoint((desktop.width() - boxRect.width()) / 2,
                                                     (desktop.height() - boxRect.height()) / 2),
                          boxRect.size()));
    }
}

int CMessageBox::question(QWidget *parent, const QString &title, const QString &text, const QString &button0Text,
                          const QString &button1Text, const QString &button2Text, int defaultButtonNumber,
                          int escapeButtonNumber, bool center)
{
    return showOldMessageBox(parent, Question, title, text, button0Text, button1Text, button2Text,
                             defaultButtonNumber, escapeButtonNumber, center);
}

int CMessageBox::warning(QWidget *parent, const QString &title, const QString &text, const QString &button0Text,
                         const QString &button1Text, const QString &button2Text, int defaultButtonNumber,
                         int escapeButtonNumber, bool center)
{
    return showOldMessageBox(parent, Warning, title, text, button0Text, button1Text, button2Text,
                             defaultButtonNumber, escapeButtonNumber, center);
}

int CMessageBox::information(QWidget *parent, const QString &title, const QString &text,
                             const QString &button0Text, const QString &button1Text, const QString &button2Text,
                             int defaultButtonNumber, int escapeButtonNumber, bool center)
{
    return showOldMessageBox(parent, Information, title, text, button0Text, button1Text, button2Text,
                             defaultButtonNumber, escapeButtonNumber, center);
}

int CMessageBox::showOldMessageBox(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                   const QString &button0Text, const QString &button1Text,
                                   const QString &button2Text, int defaultButtonNumber, int escapeButtonNumber,
                                   bool center)
{
    if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal(kindName(icon), title, text);
        return TestSeam::takeQuestionAnswer();
    }

    // Asked over a window that a full-screen grid covers (or over none), the
    // box stands over the full-screen window, where the operator sees it.
    QWidget *uncovered = OwnedWindow::uncoveredWindow(parent);
    QWidget *over = uncovered && (!parent || uncovered != parent->window()) ? uncovered : parent;
    CMessageBox box(icon, title, text, NoButton, over, center);
    box.addButton(button0Text.isEmpty() ? QDialogButtonBox::tr("OK") : button0Text, ActionRole);
    if (!button1Text.isEmpty())
        box.addButton(button1Text, ActionRole);
    if (!button2Text.isEmpty())
        box.addButton(button2Text, ActionRole);
    box.setEscapeButtonNumber(escapeButtonNumber);
    box.m_kindName = kindName(icon);
    if (defaultButtonNumber >= 0 && defaultButtonNumber < box.customButtonList.size())
        box.customButtonList.at(defaultButtonNumber)->setFocus();
    // exec() reads 0, the first button, when its loop is ended from outside
    // or returns at once because the program is ending.
    const int result = box.exec();
    // The full-screen window has the keyboard again (Escape leaves it),
    // also where no window manager hands it back.
    if (over && over->window() == OwnedWindow::fullScreenWindow() && over->window()->windowHandle())
        over->window()->windowHandle()->requestActivate();
    return box.m_answered ? result : kDismissed;
}

void CMessageBox::setEscapeButtonNumber(int number)
{
    m_escapeNumber = (number >= 0 && number < customButtonList.size()) ? number : kDismissed;
}

void CMessageBox::reject()
{
    m_answered = true;
    m_box->hide();
    done(m_escapeNumber);
}

void CMessageBox::setText(const QString &text)
{
    m_text = text;
    updateSize();
}

QString CMessageBox::text() const
{
    return m_text;
}

void CMessageBox::setIcon(Icon newIcon)
{
    QString name;
    switch (newIcon) {
    case Information: name = QStringLiteral("/icons/information.png"); break;
    case Warning: name = QStringLiteral("/icons/warning.png"); break;
    case Question: name = QStringLiteral("/icons/question.png"); break;
    case NoIcon:
    case Critical: break;
    }
    setIconPixmap(name.isEmpty() ? QPixmap() : QPixmap(CStyleManager::picturePath(name)));
}

void CMessageBox::setIconPixmap(const QPixmap &pixmap)
{
    iconLabel->setPixmap(pixmap.isNull() ? QPixmap()
                                         : pixmap.scaled(iconLabel->size(), Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation));
    icon = NoIcon;
    updateSize();
}

QPushButton *CMessageBox::addButton(const QString &text, ButtonRole role)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setFixedSize(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
    addButton(button, role);
    return button;
}

void CMessageBox::addButton(QAbstractButton *button, ButtonRole role)
{
    if (!button)
        return;
    removeButton(button);
    buttonBox->addButton(button, QDialogButtonBox::ButtonRole(role));
    customButtonList.append(button);
    updateSize();
}

void CMessageBox::removeButton(QAbstractButton *button)
{
    customButtonList.removeAll(button);
    buttonBox->removeButton(button);
    updateSize();
}

int CMessageBox::execReturnCode(QAbstractButton *button) const
{
    const int standard = int(buttonBox->standardButton(button));
    if (standard != QDialogButtonBox::NoButton)
        return standard;
    return int(customButtonList.indexOf(button));
}

QRect CMessageBox::screenArea() const
{
    const QScreen *s = nullptr;
    if (parentWidget())
        s = parentWidget()->screen();
    if (!s)
        s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1440, 900);
}

void CMessageBox::updateSize()
{
    fitText();
    if (!m_box->isVisible())
        return;
    fitBox();
    centreBoxOnScreen();
}

void CMessageBox::fitText()
{
    // The box proper is as wide as its text on one line, up to its widest;
    // a longer text wraps inside it, words wider than a line (paths) too.
    // Measured in the font the skin gives the label.
    m_box->ensurePolished();
    const QRect area = screenArea();
    const int boxWidest = qMax(scaled(kBoxMinWidthPx), qMin(scaled(kBoxMaxWidthPx), area.width() * 2 / 3));
    const QMargins margins = label->contentsMargins();
    const int labelChrome = margins.left() + margins.right() + qMax(0, label->indent()) + 2 * label->margin();
    const int gap = scaled(kGridSpacingPx);
    const int textWidest = qMax(scaled(40), boxWidest - 2 * gap - gap - iconLabel->width() - labelChrome);

    const Qt::TextFormat format = label->textFormat();
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(m_text));
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(label->font());
    if (rich)
        doc.setHtml(m_text);
    else
        doc.setPlainText(m_text);
    const int oneLine = int(std::ceil(doc.idealWidth()));
    const bool wraps = rich || oneLine > textWidest;
    label->setWordWrap(wraps);
    label->setText(wraps && !rich ? breakLongWords(m_text, label->fontMetrics(), textWidest) : m_text);
    if (wraps) {
        label->setFixedWidth(qMin(oneLine, textWidest) + labelChrome);
    } else {
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void CMessageBox::fitBox()
{
    QLayout *grid = m_box->layout();
    grid->activate();
    const QRect area = screenArea();
    const int width = qMin(qMax(grid->sizeHint().width(), m_box->minimumWidth()), area.width());
    int height = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->sizeHint().height();
    height = qMin(qMax(height, m_box->minimumHeight()), area.height());
    m_box->resize(width, height);
}

void CMessageBox::_q_buttonClicked(QAbstractButton *button)
{
    m_box->hide();
    m_answered = true;
    m_clickedButton = button;
    done(execReturnCode(button));
}

bool CMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    // Whenever the layer shows anew (mapped, or uncovered because something
    // raised it), the box goes back on top of it.
    if (watched == m_watchedLayer && event->type() == QEvent::Expose && isVisible() && m_watchedLayer->isExposed())
        showBox();
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(m_box);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(CStyleManager::color(kColorBack));
            const int radius = CMainIni::currentBoxDialogTitleArcR();
            painter.drawRoundedRect(m_box->rect().adjusted(0, 0, -1, -1), radius, radius);
            break;
        }
        case QEvent::Resize:
            BoxDialog::applyRoundedMask(m_box, CMainIni::currentBoxDialogTitleArcR());
            break;
        case QEvent::KeyPress:
            // The box proper is a window of its own, so Escape never reaches
            // the dialog's own handling; dismiss here.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
            break;
        case QEvent::Close:
            if (isVisible() && event->spontaneous()) {
                reject();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CMessageBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backdrop.isNull()) {
        painter.fillRect(rect(), CStyleManager::color(kColorBack));
        return;
    }
    painter.drawPixmap(rect(), m_backdrop);
    QColor shade = CStyleManager::color(kColorBack);
    shade.setAlphaF(kLayerOpacity);
    painter.fillRect(rect(), shade);
}

void CMessageBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_box->isVisible())
        centreBoxOnScreen();
}

void CMessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The box proper goes up once the layer is on the screen: a window
    // manager puts a newly mapped modal window above what was mapped before
    // it, and with none the window mapped last is on top.
    QWindow *layer = windowHandle();
    if (layer && layer != m_watchedLayer) {
        layer->installEventFilter(this);
        m_watchedLayer = layer;
    }
    // The box's window exists from now on and belongs to the layer's.
    m_box->winId();
    if (QWindow *boxWindow = m_box->windowHandle())
        boxWindow->setTransientParent(layer);
    if (!layer || layer->isExposed())
        showBox();
    else
        // Never leave the operator without the box, even where the layer is
        // not mapped (a minimised owner).
        QTimer::singleShot(kBoxWithoutLayerMs, this, [this] {
            if (isVisible() && !m_box->isVisible())
                showBox();
        });
}

void CMessageBox::showBox()
{
    if (m_box->isVisible()) {
        m_box->raise();
        return;
    }
    fitBox();
    centreBoxOnScreen();
    m_box->show();
    centreBoxOnScreen();
    m_box->raise();
    m_box->activateWindow();
    if (m_kindName)
        TestSeam::reportShownModal(m_kindName, windowTitle(), text());
}

void CMessageBox::centreBoxOnScreen()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->geometry() : QRect(0, 0, 1440, 900);
    // Never off the screen, however long the text.
    m_box->move(area.topLeft() + QPoint(qMax(0, (area.width() - m_box->width()) / 2),
                                        qMax(0, (area.height() - m_box->height()) / 2)));
}
