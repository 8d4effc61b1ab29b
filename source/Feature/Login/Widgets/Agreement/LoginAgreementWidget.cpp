/*
 * Builds a check box beside a rich-text sentence with two links, and keeps m_checked in step with
 * the box. Changes of the box arrive through stateChanged and go out as agreeStateChanged, while
 * setChecked() also announces checkedChanged. A clicked link is compared with two fixed internal
 * addresses, and the real page address is then looked up in the client configuration and opened.
 */
#include "Feature/Login/Widgets/Agreement/LoginAgreementWidget.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsDataModel.h"
#include "Feature/Login/Widgets/internal/LoginPageOpener.h"

namespace {

const char *const kLinkHost = "qovstudio";

constexpr const char *kAnchor
    = "<a href=\"%1\" style=\"color: #9087f6; text-decoration: underline;\">%2</a>";

// Both values go in with a single arg() call, so a percent sign inside the link or the title is
// not taken for a place marker.
QString anchor(const QString &link, const QString &title)
{
    return QString::fromLatin1(kAnchor).arg(link.toHtmlEscaped(), title.toHtmlEscaped());
}

// Null while there is no configuration; callers test the result before use.
CSAboutUsDataModel *aboutUs()
{
    ClientSetUpDataModel *configuration = ClientSetUpPlugin::instance()->dataModel();
    return configuration ? configuration->aboutUs() : nullptr;
}

} // namespace

// Serves both as the href in the sentence and as the value onLinkActivated() compares with, so the
// two cannot drift apart.
const QString &LoginAgreementWidget::userAgreementLink()
{
    static const QString s_link
        = QStringLiteral("link-user-agreement://") + QLatin1String(kLinkHost);
    return s_link;
}

const QString &LoginAgreementWidget::privacyPolicyLink()
{
    static const QString s_link
        = QStringLiteral("link-privacy-policy://") + QLatin1String(kLinkHost);
    return s_link;
}

LoginAgreementWidget::LoginAgreementWidget(QWidget *parent)
    : QWidget(parent)
{
    // Must come first: it creates the label and the check box that the lines below use.
    setUpForm();
    // Escaped before the links go in: the translation is plain text, the links are markup.
    m_label->setText(QStringLiteral("<p>%1</p>")
                         .arg(tr("我已阅读并同意%1和%2")
                                  .toHtmlEscaped()
                                  .arg(anchor(userAgreementLink(), tr("《用户协议》")),
                                      anchor(privacyPolicyLink(), tr("《隐私政策》")))));
    connect(m_checkBox, &QCheckBox::stateChanged, this, &LoginAgreementWidget::onAgreeStateChanged);
    connect(m_label, &QLabel::linkActivated, this, &LoginAgreementWidget::onLinkActivated);
    m_checked = false;
    m_checkBox->setChecked(false);
    emit checkedChanged();
}

void LoginAgreementWidget::setUpForm()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("loginAgreementWidgetFrame"));
    // The rules select by object name, so a renamed widget loses its style without any error.
    frame->setStyleSheet(QStringLiteral(
        "#loginAgreementWidgetFrame{background: transparent;border: none;}"
        "#agreeChbFrame{background: transparent;border: none;}"
        "#agreeChb::indicator{width: 14px;height: 14px;}"
        "#agreeChb::indicator:checked{image: url(:/res/Base/UIKit/Common/Checkbox/checked.svg);}"
        "#agreeChb::indicator:unchecked"
        "{image: url(:/res/Base/UIKit/Common/Checkbox/unchecked.svg);}"
        // The sentence at half opacity: #696B6F at alpha 0.5.
        "#agreeLbl{color: rgba(105, 107, 111, 0.5);font-size: 13px;background: transparent;}"));
    outer->addWidget(frame);

    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *boxFrame = new QFrame(frame);
    boxFrame->setObjectName(QStringLiteral("agreeChbFrame"));
    auto *boxLayout = new QVBoxLayout(boxFrame);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_checkBox = new QCheckBox(boxFrame);
    m_checkBox->setObjectName(QStringLiteral("agreeChb"));
    boxLayout->addWidget(m_checkBox);
    layout->addWidget(boxFrame);

    m_label = new QLabel(frame);
    m_label->setObjectName(QStringLiteral("agreeLbl"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::RichText);
    // Links react to the mouse, but the text cannot be selected.
    m_label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel emits linkActivated only while it does not open links itself, and onLinkActivated()
    // depends on that signal.
    m_label->setOpenExternalLinks(false);
    QPalette palette = m_label->palette();
    // The same colour as #9087f6 in kAnchor; change both together. Visited links get it too, so a
    // link looks the same after a click.
    palette.setColor(QPalette::All, QPalette::Link, QColor(0x90, 0x87, 0xF6));
    palette.setColor(QPalette::All, QPalette::LinkVisited, QColor(0x90, 0x87, 0xF6));
    m_label->setPalette(palette);
    layout->addWidget(m_label, 1);
}

bool LoginAgreementWidget::checked() const
{
    return m_checked;
}

// Ticking an unticked box runs onAgreeStateChanged() inside the setChecked() call, so
// agreeStateChanged(true) goes out before checkedChanged(). Setting the value it already has sends
// checkedChanged() alone, since the box then reports no change.
void LoginAgreementWidget::setChecked(bool checked)
{
    m_checked = checked;
    m_checkBox->setChecked(checked);
    emit checkedChanged();
}

void LoginAgreementWidget::onAgreeStateChanged(int state)
{
    QOV_LOG_DEBUG << "agreement state:" << state;
    // Any state other than unchecked counts as consent.
    m_checked = state != Qt::Unchecked;
    emit agreeStateChanged(m_checked);
}

void LoginAgreementWidget::onLinkActivated(const QString &link)
{
    // The comparison is exact, and any other address is ignored.
    if (link == userAgreementLink())
        onAgreementClicked();
    else if (link == privacyPolicyLink())
        onPrivacyClicked();
}

void LoginAgreementWidget::onAgreementClicked()
{
    // Looked up at each click, so a configuration that arrives after the widget was built is used.
    // Without a configuration or an address the click does nothing.
    const CSAboutUsDataModel *about = aboutUs();
    if (!about)
        return;
    const QString address = about->termsOfUse();
    if (!address.isEmpty())
        openLoginPage(address);
}

void LoginAgreementWidget::onPrivacyClicked()
{
    // Follows the same steps as onAgreementClicked(), with the privacy address.
    const CSAboutUsDataModel *about = aboutUs();
    if (!about)
        return;
    const QString address = about->userPrivacy();
    if (!address.isEmpty())
        openLoginPage(address);
}
