/*
 * Fills the password recovery form from a device's record, checks what the operator typed and
 * sends a copy of the edited record out through saveConfig. A reply fills the question boxes,
 * whose change slots reset the answer fields, and only then sets those fields from the record; it
 * also notes the contact item and verification button it showed. Saving compares the form with the
 * record and those notes, so that answers and contacts left as shown keep their bytes. Each copy
 * sent stays in m_requests until a result of its type arrives.
 */
#include "cusermanagersafequestion.h"
#include "ui_cusermanagersafequestion.h"
#include "core/debuglog.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/security.h"
#include "kestrinclient.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/framelesswidget.h"

#include <QButtonGroup>
#include <QDebug>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kTypeSafeQuestion = DeviceConfig_UserManagerSafeQuestion;
constexpr int kRecordSize = int(sizeof(tagKestrin_SafeQustion));
// Both contact fields are taken to be this long. The save reaches them through plain char
// pointers, where sizeof would give the size of the pointer.
constexpr int kContactBytes = 64;
// A typed phone number must have exactly this many characters, besides being digits throughout.
constexpr int kPhoneDigits = 11;
constexpr int kMinEmailChars = 5;
// Characters of a digest that go into an answer field; the buffer that receives the digest has one
// more for the terminator.
constexpr int kDigestChars = 8;
// Holds from construction until ShowContactInfoContent fixes both sides of the window with the
// values below.
constexpr int kWidthPx = 700;
constexpr int kContactWidthPx = 630;
constexpr int kWithContactHeightPx = 600;
constexpr int kWithoutContactHeightPx = 380;
constexpr int kLabelWidthPx = 80;
constexpr int kRowHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kMarginSidePx = 20;
constexpr int kMarginTopPx = 60;
constexpr int kMarginBottomPx = 40;
constexpr int kOuterSpacingPx = 6;
constexpr int kSpacingPx = 10;
// Items of the contact box.
constexpr int kContactPhone = 0;
// Ids of the verification buttons.
constexpr int kVerifyByApp = 0;
// Ids 0 and 1 are also the numbers the save writes for the two ways of verification, once the
// operator has changed the choice.
constexpr int kVerifyByContact = 1;

// Under this language the contact box has a phone item ahead of the e-mail item; under any other
// the e-mail is item 0.
const QString kSimpChinese = QStringLiteral("SimpChinese");

// Taking the array by reference keeps its length in the type, so a caller cannot pass a wrong one,
// and a bare pointer does not compile.
template <std::size_t N>
QString fieldText(const char (&field)[N])
{
    return LocalText::readField(field);
}

} // namespace

CUserManagerSafeQuestion::CUserManagerSafeQuestion(QWidget *parent)
    : CConfigPageBase(parent), ui(std::make_unique<Ui::CUserManagerSafeQustion>())
{
    // The form connects the on_<object>_<signal> slots by name.
    ui->setupUi(this);
    // Needs the widgets setupUi has just made.
    limitUi();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowContextHelpButtonHint);
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(tr("Safe Qustion"));
    setWindowIcon(QIcon(CStyleManager::styleDir() + QStringLiteral("/icons/zorvik.png")));
    // This class does not assign _config itself: the address handed over here is how it comes by
    // its record.
    init(kTypeSafeQuestion, &_config);
    // Its save sends a record of its own and closes the dialog.
    saveOnlyWhenAsked();
    // Read once. The items added below and the meaning of item 0 in phoneChosen and storedContact
    // depend on the same value, so it must not change while the window lives.
    m_bSimpChinese = CMainIni::currentLanguage() == kSimpChinese;
    // Renaming has to wait until setupUi is done: the slots are connected by object name, and
    // on_btnOK_clicked would find no btnOK under the new name.
    ui->btnOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->btnCancel->setObjectName(QStringLiteral("CommonToolButton"));
    setCancelButton(ui->btnCancel);
    {
        // The first item added becomes current, which would run the contact slot, and that reads
        // through _config before a reply has come.
        const QSignalBlocker blockContact(ui->comboBoxContact);
        if (m_bSimpChinese)
            ui->comboBoxContact->addItem(tr("PhoneNum"));
        ui->comboBoxContact->addItem(tr("SafeEmail"));
    }
    m_btnGroup = new QButtonGroup(this);
    m_btnGroup->setExclusive(true);
    m_btnGroup->addButton(ui->radioButtonApp, kVerifyByApp);
    m_btnGroup->addButton(ui->radioButtonContact, kVerifyByContact);
    // idClicked comes from the operator's clicks, not from setChecked. So onUpdateConfig, which
    // checks a button in code, has to enable the contact fields itself.
    connect(m_btnGroup, &QButtonGroup::idClicked, this, &CUserManagerSafeQuestion::onRadioButtonClicked);
    // The fields also show the stored answer text after a reply, so masking covers that as well as
    // what is typed.
    for (QLineEdit *edit : {ui->lineEditAnswer1, ui->lineEditConfirm1, ui->lineEditAnswer2, ui->lineEditConfirm2})
        edit->setEchoMode(QLineEdit::Password);
    BoxDialog::enableCaptionDrag(this);
}

// Defined here, where the form's class is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
CUserManagerSafeQuestion::~CUserManagerSafeQuestion() = default;

void CUserManagerSafeQuestion::limitUi()
{
    ui->gridLayout_4->setContentsMargins(scaled(kMarginSidePx), scaled(kMarginTopPx), scaled(kMarginSidePx),
                                         scaled(kMarginBottomPx));
    ui->gridLayout_4->setSpacing(scaled(kOuterSpacingPx));
    ui->gridLayout->setHorizontalSpacing(scaled(kSpacingPx));
    ui->gridLayout->setVerticalSpacing(scaled(kSpacingPx));
    ui->label_2->setFixedSize(scaled(kLabelWidthPx), scaled(kRowHeightPx));
    // A braced list needs one element type, so boxes and line edits are cast to their common base.
    for (QWidget *w : {static_cast<QWidget *>(ui->comboBoxQuestion1), static_cast<QWidget *>(ui->comboBoxQuestion2),
                       static_cast<QWidget *>(ui->lineEditAnswer1), static_cast<QWidget *>(ui->lineEditConfirm1),
                       static_cast<QWidget *>(ui->lineEditAnswer2), static_cast<QWidget *>(ui->lineEditConfirm2),
                       static_cast<QWidget *>(ui->lineEditContent)})
        w->setFixedHeight(scaled(kRowHeightPx));
    ui->comboBoxContact->setFixedSize(scaled(kLabelWidthPx), scaled(kRowHeightPx));
    ui->btnOK->setFixedSize(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
    ui->btnCancel->setFixedSize(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
    // Only the width is fixed here; the height stays free until ShowContactInfoContent is called.
    setFixedWidth(scaled(kWidthPx));
}

void CUserManagerSafeQuestion::ShowContactInfoContent(bool show)
{
    setFixedSize(scaled(kContactWidthPx), scaled(show ? kWithContactHeightPx : kWithoutContactHeightPx));
    ui->groupBoxContact->setVisible(show);
    ui->groupBoxVerify->setVisible(show);
    // Comes after the resize, so that the window is centred by its new size.
    BoxDialog::centreOnScreen(this);
}

void CUserManagerSafeQuestion::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // A widget with a paintEvent of its own gets its style sheet background only by asking the
    // style for it. This comes first, because the title band is painted over it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    BoxDialog::paintTitleBand(painter, BoxDialog::TitleBandStyle::standard(width()), windowTitle());
    CConfigPageBase::paintEvent(event);
}

void CUserManagerSafeQuestion::resizeEvent(QResizeEvent *event)
{
    // A mask keeps the shape it was made with, so it is made again for each new size.
    BoxDialog::applyRoundedMask(this, CMainIni::currentBoxDialogTitleArcR());
    CConfigPageBase::resizeEvent(event);
}

// ---------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------
void CUserManagerSafeQuestion::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    // A null function table counts as a device without the contact feature.
    const auto *capabilities = reinterpret_cast<const char *>(_commonInfo.deviceFunction);
    m_bShowContactInfo = capabilities && capabilities[SystemFunctionByte::AdminContactInfo] != 0;
    ShowContactInfoContent(m_bShowContactInfo);

    // The question slots run while the boxes fill; the fields are set
    // explicitly afterwards.
    const tagKestrin_QuestionDelivery &delivery = _config->stQuestionDelivery;
    // The record holds seven texts whatever its count claims.
    const int texts = std::clamp(delivery.nStrNum, 0, kKestrinQuestionCount);
    // Emptying a filled box reports index -1 and the first item added reports 0. Both run
    // questionChanged, and what it does to the fields lasts only until the loop over the pairs
    // below.
    ui->comboBoxQuestion1->clear();
    ui->comboBoxQuestion2->clear();
    for (int n = 0; n < texts; ++n) {
        const QString text = fieldText(delivery.vQuestionStr[n]);
        // The item's data equals its position, so questionChanged can compare a box index directly
        // with a stored questionIndex.
        ui->comboBoxQuestion1->addItem(text, n);
        ui->comboBoxQuestion2->addItem(text, n);
        qCDebug(lcConfig) << "SafeQustion nIndex = " << n << " Qustion" << text;
    }
    const tagKestrin_PasswordSafety &safety = _config->stPasswordSafty;
    // Row p of this table belongs to PwdResetQs[p], the same numbering questionChanged uses for
    // its pair.
    const struct {
        QComboBox *box;
        QLineEdit *answer;
        QLineEdit *confirm;
    } pairs[] = {{ui->comboBoxQuestion1, ui->lineEditAnswer1, ui->lineEditConfirm1},
                 {ui->comboBoxQuestion2, ui->lineEditAnswer2, ui->lineEditConfirm2}};
    for (int p = 0; p < 2; ++p) {
        const tagKestrin_PwdResetQsPair &pair = safety.PwdResetQs[p];
        // A question the list lacks shows none and goes back as read.
        setComboValue(pairs[p].box, pair.questionIndex);
        // Question 0 stands for none chosen: its fields stay empty and disabled. With question 3
        // stored, both fields are enabled and show the stored text, so they match without any
        // typing.
        const bool chosen = pair.questionIndex != 0;
        const QString answer = chosen ? fieldText(pair.strAnswer) : QString();
        // Set here even though the slot may just have run: for a question the list lacks, the slot
        // leaves an empty text, and the save would then take the stored answer for a changed one.
        pairs[p].answer->setText(answer);
        pairs[p].confirm->setText(answer);
        pairs[p].answer->setEnabled(chosen);
        pairs[p].confirm->setEnabled(chosen);
    }

    if (m_bShowContactInfo) {
        ui->btnCancel->hide();
        // A stored phone number goes before the e-mail address, but only where the box has an item
        // for it.
        const bool phone = m_bSimpChinese && !fieldText(safety.strPhone).isEmpty();
        // Item 1 exists only in the two-item box. There it is the e-mail, chosen when no phone
        // number is stored; in the one-item box the e-mail is item 0.
        const int item = m_bSimpChinese && !phone ? 1 : 0;
        ui->comboBoxContact->setCurrentIndex(item);
        // The contact slot runs only if the item changed, so the text is set here for the case
        // where it was current already.
        ui->lineEditContent->setText(phone ? fieldText(safety.strPhone) : fieldText(safety.resetMailAddr));
        // Any number but 1 shows as the app. A stored 2, for example, checks the app button and
        // still goes back as 2 unless the operator picks the contact.
        const bool byContact = safety.iVerifyCodeRestorePwdType == 1;
        (byContact ? ui->radioButtonContact : ui->radioButtonApp)->setChecked(true);
        ui->comboBoxContact->setEnabled(byContact);
        ui->lineEditContent->setEnabled(byContact);
    } else {
        ui->btnCancel->show();
    }
    // What the form showed of the device's contact and verification: left
    // so, they go back as they came.
    m_shownContactItem = m_bShowContactInfo ? ui->comboBoxContact->currentIndex() : -1;
    // Noted even without the contact boxes, so that the save finds the button unchanged and leaves
    // the stored number alone.
    m_shownVerify = m_btnGroup->checkedId();
    // After a failed read the record is not the device's: nothing to save
    // from it.  Cancel stays.
    ui->btnOK->setEnabled(nResult > 0);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CUserManagerSafeQuestion::onNotifyUpdateResult(int nType, int nResult)
{
    // Within this class OK comes on again only through a reply with a result above zero.
    if (nType == _type)
        ui->btnOK->setEnabled(false);
    CConfigPageBase::onNotifyUpdateResult(nType, nResult);
}

// Takes pair 0 or 1 and the position in the question list. An emptied box passes -1, which matches
// no list entry and so leaves the fields empty but enabled until the fill sets them.
void CUserManagerSafeQuestion::questionChanged(int pair, int index)
{
    QLineEdit *answer = pair == 0 ? ui->lineEditAnswer1 : ui->lineEditAnswer2;
    QLineEdit *confirm = pair == 0 ? ui->lineEditConfirm1 : ui->lineEditConfirm2;
    if (index == 0) {
        answer->clear();
        confirm->clear();
        answer->setEnabled(false);
        confirm->setEnabled(false);
        return;
    }
    // With question 3 stored, choosing 5 empties both fields; going back to 3 brings the stored
    // text into both, so the pair matches again.
    const tagKestrin_PwdResetQsPair &stored = _config->stPasswordSafty.PwdResetQs[pair];
    // Back on the stored question, its stored answer; any other needs a
    // new one.
    const QString text = index == stored.questionIndex ? fieldText(stored.strAnswer) : QString();
    answer->setText(text);
    confirm->setText(text);
    answer->setEnabled(true);
    confirm->setEnabled(true);
}

void CUserManagerSafeQuestion::on_comboBoxQuestion1_currentIndexChanged(int index)
{
    questionChanged(0, index);
}

void CUserManagerSafeQuestion::on_comboBoxQuestion2_currentIndexChanged(int index)
{
    questionChanged(1, index);
}

// The language has to be tested too, since item 0 is the e-mail when the box has no phone item.
bool CUserManagerSafeQuestion::phoneChosen() const
{
    return m_bSimpChinese && ui->comboBoxContact->currentIndex() == kContactPhone;
}

QString CUserManagerSafeQuestion::storedContact(int index) const
{
    const tagKestrin_PasswordSafety &safety = _config->stPasswordSafty;
    return m_bSimpChinese && index == kContactPhone ? fieldText(safety.strPhone) : fieldText(safety.resetMailAddr);
}

// Changing the kind of contact drops what was typed and shows what the record holds for the new
// kind.
void CUserManagerSafeQuestion::on_comboBoxContact_currentIndexChanged(int index)
{
    ui->lineEditContent->setText(storedContact(index));
}

void CUserManagerSafeQuestion::onRadioButtonClicked(int)
{
    // The id passed in is not used; the button's own state decides.
    const bool byContact = ui->radioButtonContact->isChecked();
    ui->comboBoxContact->setEnabled(byContact);
    ui->lineEditContent->setEnabled(byContact);
    if (byContact)
        return;
    ui->lineEditContent->clear();
    ui->comboBoxContact->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------
bool CUserManagerSafeQuestion::CheckPhoneNum(const QString &text)
{
    // True means refused. An empty text has no wrong byte and gives false, so the caller tests for
    // emptiness and length itself.
    const QByteArray bytes = LocalText::toLocal8(text);
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return c < '0' || c > '9'; });
}

bool CUserManagerSafeQuestion::CheckEmail(const QString &text)
{
    // True means refused, and the first rule broken decides. An empty text already fails here.
    if (text.size() < kMinEmailChars)
        return true;
    if (text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('"')))
        return true;
    if (!text.contains(QLatin1Char('@')) || !text.contains(QLatin1Char('.')))
        return true;
    // The test above made sure of one at sign, so exactly one is left after this.
    if (text.count(QLatin1Char('@')) > 1)
        return true;
    if (text.startsWith(QLatin1Char('@')) || text.endsWith(QLatin1Char('@')))
        return true;
    return text.startsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('.'));
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------
void CUserManagerSafeQuestion::on_btnOK_clicked()
{
    // Goes through the same slot as a save asked for from outside, so both meet the same checks.
    onSaveConfig();
}

void CUserManagerSafeQuestion::on_btnCancel_clicked()
{
    close();
}

// Works in two stages: every check returns before anything is written to _config, so a refused
// form leaves the record as it was read. Only then are questions, answers, contact and
// verification written and a copy sent.
void CUserManagerSafeQuestion::onSaveConfig()
{
    // Only a record read from the bound device is sent back: a failed read
    // would wipe what the page does not show.
    if (!canSave())
        return;
    tagKestrin_PasswordSafety &safety = _config->stPasswordSafty;
    const int q1 = comboValue(ui->comboBoxQuestion1);
    const int q2 = comboValue(ui->comboBoxQuestion2);
    // Tested before the check for unset questions, so two boxes both standing on question 0 get
    // this notice.
    if (q1 == q2) {
        FancyMessageBox::showMessage(tr("Security issues cannot be the same!"));
        return;
    }
    if (q1 == 0 || q2 == 0) {
        FancyMessageBox::showMessage(tr("Security issues must be set!"));
        return;
    }
    const QString a1 = ui->lineEditAnswer1->text();
    const QString c1 = ui->lineEditConfirm1->text();
    const QString a2 = ui->lineEditAnswer2->text();
    const QString c2 = ui->lineEditConfirm2->text();
    const QString t = ui->lineEditContent->text();
    if (a1 != c1 || a2 != c2) {
        FancyMessageBox::showMessage(tr("Answer do not match!"));
        return;
    }
    // The checks of answers and contact are for what the operator typed: a
    // stored one left as shown (on its stored question) is never refused.
    const QString answers[] = {a1, a2};
    const int questions[] = {q1, q2};
    bool answerKept[2];
    for (int p = 0; p < 2; ++p) {
        const tagKestrin_PwdResetQsPair &pair = safety.PwdResetQs[p];
        // Kept needs both the question and the text. With question 3 stored, the same text under
        // question 5 counts as newly typed and goes through the checks below.
        answerKept[p] = questions[p] == pair.questionIndex && answers[p] == fieldText(pair.strAnswer);
    }
    for (int p = 0; p < 2; ++p) {
        // An empty answer the device itself sent under the same question passes, as it counts as
        // kept.
        if (!answerKept[p] && answers[p].isEmpty()) {
            FancyMessageBox::showMessage(tr("Answer cannot be empty!"));
            return;
        }
    }
    // An answer typed is never cut: a cut answer is not the one typed.
    for (int p = 0; p < 2; ++p) {
        // Counted in bytes of the local encoding, the form the digest is made from, and not in
        // characters.
        if (!answerKept[p] && LocalText::toLocal8(answers[p]).size() >= kKestrinQuestionBytes) {
            FancyMessageBox::showMessage(tr("Answer is too long!"));
            return;
        }
    }
    // All parts are needed: the boxes are shown, a reply has set the item, the same item is
    // chosen, and the text is still the record's own for it.
    const bool contactKept = m_bShowContactInfo && m_shownContactItem >= 0
        && ui->comboBoxContact->currentIndex() == m_shownContactItem && t == storedContact(m_shownContactItem);
    const QString contactNotice = phoneChosen() ? tr("Phone Number Error!") : tr("Email Format Error!");
    if (m_bShowContactInfo && !contactKept && ui->radioButtonContact->isChecked()) {
        if (t.isEmpty()) {
            FancyMessageBox::showMessage(tr("Contact cannot be empty!"));
            return;
        }
        // The digits 1234567 pass CheckPhoneNum but are only seven characters, so the length test
        // refuses them.
        const bool wrong = phoneChosen() ? (CheckPhoneNum(t) || t.size() != kPhoneDigits) : CheckEmail(t);
        if (wrong) {
            FancyMessageBox::showMessage(contactNotice);
            return;
        }
    }
    // A contact typed that fills its field would lose its terminator.
    if (m_bShowContactInfo && !contactKept && LocalText::toLocal8(t).size() >= kContactBytes) {
        // 63 bytes fit beside the terminator, 64 do not. This also bounds the e-mail address, for
        // which CheckEmail sets no upper length.
        FancyMessageBox::showMessage(contactNotice);
        return;
    }

    for (int p = 0; p < 2; ++p) {
        tagKestrin_PwdResetQsPair &pair = safety.PwdResetQs[p];
        pair.questionIndex = questions[p];
        // An answer left as shown is the stored digest: it goes back as it
        // came.
        if (answers[p] == fieldText(pair.strAnswer))
            continue;
        // Reached only when the text differs from the stored one: hashing a digest again would
        // store the digest of a digest. Clearing first leaves nothing of the old text behind the
        // new characters.
        std::memset(pair.strAnswer, 0, sizeof pair.strAnswer);
        const QByteArray local = LocalText::toLocal8(answers[p]);
        char digest[kDigestChars + 1] = {};
        MD5Encrypt(digest, local.constData());
        std::memcpy(pair.strAnswer, digest, kDigestChars);
    }
    // A contact left as shown keeps both contacts' bytes; one the operator
    // changed is written and the other kind cleared.
    if (m_bShowContactInfo && !contactKept) {
        // After an edit only one kind of contact is stored. The next fill relies on that, as it
        // shows the phone number whenever there is one.
        char *kept = phoneChosen() ? safety.strPhone : safety.resetMailAddr;
        char *cleared = phoneChosen() ? safety.resetMailAddr : safety.strPhone;
        std::memset(cleared, 0, kContactBytes);
        LocalText::writeField(kept, kContactBytes, t);
    }
    // The device's way of verification, whatever its number, until the
    // operator picks the other one.
    if (m_btnGroup->checkedId() != m_shownVerify)
        safety.iVerifyCodeRestorePwdType = ui->radioButtonApp->isChecked() ? 0 : 1;

    // Each save keeps a record of its own until its result: a new reading
    // of the page never writes into a record the library may still read.
    char *record = m_requests.keep(kTypeSafeQuestion, _config, kRecordSize);
    // The pointer is to the kept copy, which lives until release, and not to _config, which the
    // next reply may change.
    emit saveConfig(kTypeSafeQuestion, record, kRecordSize);
    setEnabled(false);
    close();
}

void CUserManagerSafeQuestion::onNotifySavedResult(int nType, int nResult)
{
    // The copy was kept without send(), so no timer runs for it and release simply drops the
    // oldest one of this type.
    if (nType == _type)
        m_requests.release(kTypeSafeQuestion);
    CConfigPageBase::onNotifySavedResult(nType, nResult);
}
