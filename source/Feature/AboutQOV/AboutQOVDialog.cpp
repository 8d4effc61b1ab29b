/*
 * Builds a fixed-size about box in code and fills it from the client configuration. The
 * constructor first creates the widget tree in buildForm; initView then adds the agreement buttons
 * and picks a language code, and getLanConf copies the matching entry's links into members and
 * button texts and appends the contact rows. The click slots read those members when they run, so
 * a link that was not found is still an empty string then. Web links go through
 * UrlOpener::openHttpsLink, the mail address and the local licence file through UrlOpener::open,
 * and contacts are either opened or copied to the clipboard.
 */
#include "Feature/AboutQOV/AboutQOVDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QUrl/QUrlHelper.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/FlowLayout/FlowLayout.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Router/QOVRouterToast.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

const QSize kDialogSize(412, 520);
const QSize kBannerSize(364, 66);
// The dialog width less the banner's 24 px side margins: 412 - 2 * 24 = 364. The banner has the
// same width, so these sizes change together.
constexpr int kContentWidth = 364;
constexpr int kRowHeight = 13;
constexpr int kTitleBarHeight = 32;

const char *const kLabelStyle = "border: none; background: transparent; color: #FFFFFF;"
                                " font-weight: 400; font-size: 11px;";
const char *const kLinkStyle = "QPushButton { border: none; background: transparent;"
                               " color: #9087F6; font-weight: 400; font-size: 11px; }";

// The object name is what the "#name" selectors of the style sheets match; a frame renamed in one
// place only loses its style.
QFrame *makeFrame(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

// Constructing the layout with a parent installs it on that widget, and a widget takes only one
// layout. Margins and spacing are set even when zero, because the style's own defaults would apply
// otherwise.
template <typename Layout>
Layout *makeLayout(QWidget *parent, const QMargins &margins = {}, int spacing = 0)
{
    auto *layout = new Layout(parent);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QLabel *makeRowLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFixedHeight(kRowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QString::fromLatin1(kLabelStyle));
    return label;
}

QPushButton *makeLinkButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedHeight(kRowHeight);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps the links out of the tab order and lets a click leave the focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QString::fromLatin1(kLinkStyle));
    return button;
}

// A row of one link button followed by a stretching spacer.
QFrame *makeLinkRow(const QString &name, QPushButton *button, int spacerWidth, QWidget *parent)
{
    QFrame *row = makeFrame(name, parent);
    row->setFixedHeight(kRowHeight);
    // The id selector limits the rule to the row; a bare "border: none" would cascade to its
    // children as well.
    row->setStyleSheet(QStringLiteral("#%1 { border: none; }").arg(name));
    auto *layout = makeLayout<QHBoxLayout>(row);
    // The button arrives as a child of the frame around the row. As the row's child it is placed
    // by the row's layout and deleted with the row.
    button->setParent(row);
    layout->addWidget(button);
    // The spacer takes the spare width, so the button is not stretched and the empty part of the
    // row does not react to clicks.
    layout->addItem(new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

// A bare address: no query (subject, body, attachments) and no second recipient can ride
// along with it.
bool isPlainMailAddress(const QString &address)
{
    // Static, so the pattern is compiled once. "?", "," and "%" are in none of the character sets,
    // so an address followed by "?cc=" and more fails as a whole. An empty string fails too, since
    // name and host each need a character; a host without a dot passes.
    static const QRegularExpression s_plain(
        QStringLiteral("^[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    return s_plain.match(address).hasMatch();
}

} // namespace

AboutQOVDialog::AboutQOVDialog(QWidget *parent)
    : NavigatorDialog(parent)
{
    // Has to come first: the title bar set-up below needs m_topTitleFrame, and initView fills
    // frames and buttons that are made here.
    buildForm();

    if (FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(this)) {
        helper->extendsContentIntoTitleBar(true);
        helper->setTitleBarWidget(m_topTitleFrame);
    }
    // close() also deletes the dialog, so it must live on the heap, and whoever keeps a pointer to
    // it needs a guarded one, as AboutQOVManager does.
    setAttribute(Qt::WA_DeleteOnClose);
    // The cursor is made for this widget, so it is made again when the pixel ratio changes, for
    // instance on a move to a screen with another scale.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this] {
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });

    setFixedSize(kDialogSize);
    initView();
    // The agreement buttons exist only once initView has run, so the connections follow it.
    // Contact buttons are connected in addLinkBtn instead.
    connect(m_agreementBtn, &QPushButton::clicked, this, &AboutQOVDialog::onAgreementDidClick);
    connect(m_privacyBtn, &QPushButton::clicked, this, &AboutQOVDialog::onPrivacyDidClick);
    connect(
        m_licenseBtn, &QPushButton::clicked, this, &AboutQOVDialog::onOpenSourceLicenseDidClick);
    connect(m_officialSiteLinkBtn, &QPushButton::clicked, this,
        &AboutQOVDialog::onOfficialWebsiteDidClick);
    connect(
        m_mailToLinkBtn, &QPushButton::clicked, this, &AboutQOVDialog::onOfficalMailboxDidClick);
}

AboutQOVDialog::~AboutQOVDialog() = default;

// Creates the widgets that do not depend on the language, nested as dialog, aboutMainFrame, then
// title bar and mainFrame, with banner, agreements and contacts inside the latter. Every widget
// has a parent in this tree, so Qt frees them with the dialog. The website and mail buttons carry
// the placeholders "website" and "email" until getLanConf sets their texts.
void AboutQOVDialog::buildForm()
{
    setObjectName(QStringLiteral("AboutQOVDialog"));
    auto *dialogLayout = makeLayout<QHBoxLayout>(this);

    QFrame *aboutMainFrame = makeFrame(QStringLiteral("aboutMainFrame"), this);
    aboutMainFrame->setFrameShape(QFrame::NoFrame);
    dialogLayout->addWidget(aboutMainFrame);
    auto *mainLayout = makeLayout<QVBoxLayout>(aboutMainFrame);

    // Title bar: it moves the window; the close button sits at its right.
    m_topTitleFrame = makeFrame(QStringLiteral("topTitleFrame"), aboutMainFrame);
    m_topTitleFrame->setFixedHeight(kTitleBarHeight);
    mainLayout->addWidget(m_topTitleFrame);
    auto *titleLayout = makeLayout<QHBoxLayout>(m_topTitleFrame, QMargins(0, 0, 3, 0));
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *winWidget = new WindowsWindowControlButtons(m_topTitleFrame);
    winWidget->setObjectName(QStringLiteral("winWidget"));
    titleLayout->addWidget(winWidget);

    QFrame *mainFrame = makeFrame(QStringLiteral("mainFrame"), aboutMainFrame);
    mainLayout->addWidget(mainFrame);
    auto *contentLayout = makeLayout<QVBoxLayout>(mainFrame);

    // The banner.
    QFrame *bannerFrame = makeFrame(QStringLiteral("frame"), mainFrame);
    bannerFrame->setFrameShape(QFrame::NoFrame);
    contentLayout->addWidget(bannerFrame);
    auto *bannerLayout = makeLayout<QHBoxLayout>(bannerFrame, QMargins(24, 24, 24, 0));
    QFrame *labelFrame = makeFrame(QStringLiteral("labelFrame"), bannerFrame);
    labelFrame->setFixedSize(kBannerSize);
    bannerLayout->addWidget(labelFrame);

    // The agreements; initView fills them.
    m_agreementParentFrame = makeFrame(QStringLiteral("agreementParentFrame"), mainFrame);
    // A minimum, not a fixed height, so that the area can grow when the buttons inside need more
    // than 31 px.
    m_agreementParentFrame->setMinimumHeight(31);
    contentLayout->addWidget(m_agreementParentFrame);
    auto *agreementParentLayout = makeLayout<QHBoxLayout>(m_agreementParentFrame);
    m_agreementFrame = makeFrame(QStringLiteral("agreementFrame"), m_agreementParentFrame);
    m_agreementFrame->setFixedWidth(kContentWidth);
    m_agreementFrame->setMinimumHeight(31);
    agreementParentLayout->addWidget(m_agreementFrame);

    // Website, mail and the community contacts.
    m_midFrame = makeFrame(QStringLiteral("midFrame"), mainFrame);
    m_midFrame->setFixedWidth(kContentWidth);
    contentLayout->addWidget(m_midFrame, 0, Qt::AlignHCenter);
    auto *midLayout = makeLayout<QVBoxLayout>(m_midFrame, QMargins(0, 20, 0, 0), 13);
    midLayout->addWidget(makeRowLabel(QStringLiteral("label_2"), tr("官方网站："), m_midFrame));
    m_officialSiteLinkBtn = makeLinkButton(
        QStringLiteral("officialSiteLinkBtn"), QStringLiteral("website"), m_midFrame);
    midLayout->addWidget(
        makeLinkRow(QStringLiteral("frame_2"), m_officialSiteLinkBtn, 323, m_midFrame));
    midLayout->addWidget(makeRowLabel(QStringLiteral("label_3"), tr("商务咨询："), m_midFrame));
    m_mailToLinkBtn
        = makeLinkButton(QStringLiteral("mailToLinkBtn"), QStringLiteral("email"), m_midFrame);
    midLayout->addWidget(makeLinkRow(QStringLiteral("frame_3"), m_mailToLinkBtn, 335, m_midFrame));
    midLayout->addWidget(makeRowLabel(QStringLiteral("label_9"), tr("官方QQ群："), m_midFrame));
    // Must stay the last item of this layout: addLinkBtn inserts each contact row just before it,
    // which puts the rows below the label above and keeps the content at the top.
    midLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // One sheet on the dialog reaches all these frames by object name. A border-image is scaled to
    // its widget, so the banner picture fills the fixed 364 x 66 frame.
    setStyleSheet(QStringLiteral(
        "#aboutMainFrame { border: none; }"
        "#topTitleFrame { background: #343740; border: none; }"
        "#mainFrame { background: #292C32; border: 1px solid #343740; border-top: none; }"
        "#frame { border: none; }"
        "#labelFrame { border: none; border-image: url(://res/Feature/AboutQOV/about_us.png); }"
        "#agreementParentFrame, #agreementFrame { border: none; }"
        "#midFrame { border: none; border-top: 1px solid #343740; }"));
}

void AboutQOVDialog::initView()
{
    // Chinese is the fallback when there is no settings plugin to ask.
    InterfaceLanguageNS::InterfaceLanguage language
        = InterfaceLanguageNS::InterfaceLanguage::Chinese;
    if (SettingsPlugin *settings = SettingsPlugin::instance())
        language = settings->general()->interfaceLanguage();
    const bool chinese = language == InterfaceLanguageNS::InterfaceLanguage::Chinese;

    // A widget takes only one layout, so this block runs once per dialog, and the margin and
    // spacing chosen here hold for the dialog's lifetime.
    if (!m_agreementFlowLayout) {
        if (QLayout *layout = m_agreementParentFrame->layout()) {
            QMargins margins = layout->contentsMargins();
            margins.setLeft(chinese ? 7 : 9);
            layout->setContentsMargins(margins);
        }
        const int spacing = chinese ? 8 : 10;
        m_agreementFlowLayout = new FlowLayout(m_agreementFrame, 18, spacing, spacing);
    }
    // Takes the member pointer by reference: the new button is stored in the member itself, and a
    // member already set means the button is there and is left alone.
    const auto addAgreementButton
        = [this](QPushButton *&button, const char *name, const QString &text) {
              if (button)
                  return;
              button = makeLinkButton(QString::fromLatin1(name), text, m_agreementFrame);
              button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
              m_agreementFlowLayout->addWidget(button);
          };
    addAgreementButton(m_agreementBtn, "agreementBtn", tr("《用户协议》"));
    addAgreementButton(m_privacyBtn, "privacyBtn", tr("《隐私协议》"));
    addAgreementButton(m_licenseBtn, "licenseBtn", tr("《开源组件法律声明》"));

    // The codes must equal the language strings of the configuration entries exactly. They are not
    // the ISO codes, which would be "ja" and "zh".
    switch (language) {
    case InterfaceLanguageNS::InterfaceLanguage::Japanese:
        getLanConf(QStringLiteral("jp"));
        break;
    case InterfaceLanguageNS::InterfaceLanguage::English:
        getLanConf(QStringLiteral("en"));
        break;
    // A language without a case of its own reads the Chinese entry.
    default:
        getLanConf(QStringLiteral("ch"));
        break;
    }
}

// Walks from the plugin to the text list with a null check at every step, so a gap anywhere ends
// in a null list and one warning. The first entry with the wanted code is used; a later one with
// the same code is ignored.
void AboutQOVDialog::getLanConf(const QString &lanCode)
{
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    ClientSetUpDataModel *model = plugin ? plugin->dataModel() : nullptr;
    CSAboutUsDataModel *aboutUs = model ? model->aboutUs() : nullptr;
    const QList<CSAboutUsTextLangDataModel *> *texts = aboutUs ? aboutUs->text() : nullptr;
    if (!texts) {
        QOV_LOG_WARN << "no about-us entry in the client configuration";
        return;
    }
    const CSAboutUsTextLangDataModel *entry = nullptr;
    for (const CSAboutUsTextLangDataModel *candidate : *texts) {
        if (candidate && candidate->language() == lanCode) {
            entry = candidate;
            break;
        }
    }
    if (!entry) {
        QOV_LOG_WARN << "no about-us entry for the language" << lanCode;
        return;
    }
    // Without an agreement block the method ends before website, mail and contacts are read: the
    // links stay as they were and the two buttons keep their texts.
    const CSAboutUsTextLangAgreementDataModel *agreement = entry->agreement();
    if (!agreement)
        return;
    // The texts are kept as strings of the dialog's own, so no pointer into the configuration
    // model is needed once this method returns.
    m_agreementLink = agreement->user();
    m_privacyLink = agreement->privacy();

    m_websiteLink = entry->website();
    m_officialSiteLinkBtn->setText(m_websiteLink);
    m_mailAddress = entry->mail();
    m_mailToLinkBtn->setText(m_mailAddress);

    const QList<CSAboutUsTextLangGroupDataModel *> *groups = entry->group();
    if (!groups)
        return;
    // With the title "Group" and the contact "12345", "ch" gives a single button "Group 12345",
    // while "en" gives a label "Group：" followed by a button "12345".
    const bool chinese = lanCode == QLatin1String("ch");
    // The kind is lower-cased on the way to addLinkBtn because onContactDidClick compares it with
    // "discord" and "qq" case-sensitively.
    for (const CSAboutUsTextLangGroupDataModel *group : *groups) {
        if (!group)
            continue;
        // The Chinese entry words its titles to be read with the contact in one line; the
        // others name the contact beside its button, so a row says what it leads to.
        if (chinese)
            addLinkBtn(
                group->type().toLower(), QStringLiteral("%1 %2").arg(group->title(), group->obj()));
        else
            addLinkBtn(group->type().toLower(), group->obj(), group->title().trimmed());
    }
}

void AboutQOVDialog::addLinkBtn(const QString &type, const QString &text, const QString &title)
{
    // insertWidget belongs to the box layouts, not to QLayout, hence the cast. It yields null for
    // a missing layout or one of another kind, and no row is added then.
    auto *layout = qobject_cast<QVBoxLayout *>(m_midFrame->layout());
    if (!layout)
        return;
    QPushButton *button = makeLinkButton(QStringLiteral("contactLinkBtn"), text, m_midFrame);
    QFrame *row = makeLinkRow(QStringLiteral("contactFrame"), button, 335, m_midFrame);
    if (!title.isEmpty()) {
        // The static cast relies on makeLinkRow giving every row a QHBoxLayout; change both
        // together.
        auto *rowLayout = static_cast<QHBoxLayout *>(row->layout());
        QLabel *label
            = makeRowLabel(QStringLiteral("contactTitleLabel"), tr("%1：").arg(title), row);
        // Inserted at 0 and 1, label and gap go in front of the button, so the row reads label, 4
        // px, button, stretch.
        rowLayout->insertWidget(0, label);
        rowLayout->insertSpacing(1, 4);
    }
    // buildForm leaves six items with the spacer at index 5. The first contact goes in at 5 and
    // pushes the spacer to 6, the next goes in at 6, so the rows keep the order of the
    // configuration.
    layout->insertWidget(layout->count() - 1, row);
    // Type and text are captured by value, since the references end with this call. With the
    // dialog as context, the connection ends when the dialog does.
    connect(
        button, &QPushButton::clicked, this, [this, type, text] { onContactDidClick(type, text); });
}

// Opens a "discord" contact as a link and copies any other kind. split returns at least one part
// even for an empty text, so last() has an element to return, and a text without spaces is its own
// last word.
void AboutQOVDialog::onContactDidClick(const QString &type, const QString &text)
{
    // A Chinese row reads "title contact": the contact is the last word (a link has no
    // spaces, a group number neither).
    const QString lastWord = text.split(QLatin1Char(' ')).last();
    if (type == QLatin1String("discord")) {
        UrlOpener::openHttpsLink(lastWord);
        return;
    }
    // For "qq", "Group 12345" copies just "12345". Other kinds copy the whole button text, which
    // in a Chinese row includes the title.
    const QString copied = type == QLatin1String("qq") ? lastWord : text;
    // Reached for example by a Chinese "qq" row without a contact: "Group " splits into "Group"
    // and an empty last word. Neither copy nor toast follows.
    if (copied.isEmpty())
        return;
    if (QClipboard *clipboard = QApplication::clipboard())
        clipboard->setText(copied);
    QOVRouterToast::show(tr("已复制"), QOVRouterToast::Normal, 3.0);
}

void AboutQOVDialog::onAgreementDidClick()
{
    UrlOpener::openHttpsLink(QUrlHelper::appendUserSourceQuery(m_agreementLink));
}

void AboutQOVDialog::onPrivacyDidClick()
{
    UrlOpener::openHttpsLink(QUrlHelper::appendUserSourceQuery(m_privacyLink));
}

void AboutQOVDialog::onOpenSourceLicenseDidClick()
{
    // fromLocalFile below turns this absolute path into a file URL, so spaces or a drive letter
    // need no escaping by hand.
    const QString path
        = FileManager::getAppResourceFolderDir().absoluteFilePath(QStringLiteral("LICENSE.txt"));
    QOV_LOG_INFO << "open source license:" << path;
    UrlOpener::open(QUrl::fromLocalFile(path));
}

void AboutQOVDialog::onOfficialWebsiteDidClick()
{
    // The query is added to the opened copy only; the button goes on showing m_websiteLink as
    // configured.
    UrlOpener::openHttpsLink(QUrlHelper::appendUserSourceQuery(m_websiteLink));
}

void AboutQOVDialog::onOfficalMailboxDidClick()
{
    // The address is put into the URL unescaped, so it has to match the plain form first. An
    // address that was not found in the configuration is empty and stops here too.
    if (!isPlainMailAddress(m_mailAddress)) {
        QOV_LOG_WARN << "not opened, no plain mail address";
        return;
    }
    UrlOpener::open(QUrl(QStringLiteral("mailto:") + m_mailAddress));
}
