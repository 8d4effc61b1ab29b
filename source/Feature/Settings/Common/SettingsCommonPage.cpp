/*
 * Builds the page in code and ties each control to the general settings group in both directions.
 * A user's choice goes from the control's signal through an on...IndexChanged slot into the group;
 * the group's change signal comes back to a slot that re-reads the value and selects the matching
 * item. The constructor has to create the widgets before it reads the plug-in state or connects
 * the settings, as both use the form's pointers. Changing the interface language also raises an
 * alert, worded in the new language, that offers a restart. The bridge plug-in's state is not a
 * setting: it is asked from the bridge service.
 */
#include "Feature/Settings/Common/SettingsCommonPage.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Router/QOVRouter.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"

namespace {

using SettingsGeneralDataDefine::PagingAnimationSpeed;
using SettingsGeneralDataDefine::PagingBypassVision;
using SettingsGeneralDataDefine::PagingTriggerPosition;
using SettingsGeneralDataDefine::TrackDefaultLanguageExtra;

// The stored default singing language of each trackLangCom item, in item order.
constexpr int kTrackLanguageOfItem[] = {
    static_cast<int>(TrackDefaultLanguageExtra::UseSingerNative),
    static_cast<int>(TrackDefaultLanguageExtra::UseUILang),
    0, // LanguageNS::CHN
    2, // LanguageNS::ENG
    1, // LanguageNS::JPN
};

constexpr int kComboWidth = 240;
constexpr int kComboHeight = 28;

// The alert's texts as the source holds them; the fresh translators say them in the new
// language.
const char *const kContext = "SettingsCommonPage";
// QT_TRANSLATE_NOOP marks the text for the translation tools and leaves the literal as it is, so
// it can serve as a lookup key at run time. Its context must stay equal to kContext, or the
// translators will not find the entry.
const char *const kLanguageChangedText = QT_TRANSLATE_NOOP(
    "SettingsCommonPage", "您已更改了界面语言设置，该设置将在下次启动QOV\n Studio时生效。");
const char *const kOkText = QT_TRANSLATE_NOOP("SettingsCommonPage", "好的");
const char *const kRestartText = QT_TRANSLATE_NOOP("SettingsCommonPage", "重启软件");

// The rules select by object name and by the dynamic property "st", so renaming a widget in
// setUpForm drops its styling without any error.
const char kStyleSheet[] = R"(
QFrame#transFrame, QFrame#switchPageFrame { border: none; border-bottom: 1px solid #3A3D45; }
QFrame#vstFrame, QFrame#crashReportFrame { border: none; border-top: 1px solid #3A3D45; }
QLabel { color: rgba(255, 255, 255, 0.8); font-size: 13px; }
QLabel#crashReportNoteLabel { color: rgba(255, 255, 255, 0.4); font-size: 12px; }
QPushButton#vstBtn, QPushButton#vstNoBtn {
    border: none; border-radius: 4px; padding: 4px 14px; font-size: 13px; }
QPushButton#vstBtn[st="yes"] { background: #9087F6; color: #FFFFFF; }
QPushButton#vstBtn[st="yes"]:hover { background: #A199F8; }
QPushButton#vstNoBtn { background: rgba(255, 255, 255, 0.08); color: rgba(255, 255, 255, 0.4); }
)";

// The name given here is what the style sheet's # selectors match.
template <typename T>
T *named(const char *name, QWidget *parent)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// No frame shape of its own, so the only lines drawn around a section are the borders from the
// style sheet.
QFrame *section(const char *name, QWidget *parent)
{
    auto *frame = named<QFrame>(name, parent);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Looked up afresh on each use instead of being kept, and null when there is no settings plug-in,
// so callers test the result.
SettingsGeneralDataGroup *generalSettings()
{
    SettingsPlugin *plugin = SettingsPlugin::instance();
    return plugin ? plugin->general() : nullptr;
}

} // namespace

// The pointers are null until setUpForm fills them. The widgets belong to the page through Qt's
// parent chain, so destroying the form does not delete them.
struct SettingsCommonPage::Form
{
    QFrame *transFrame = nullptr;
    CommonComboBox *transCom = nullptr;
    CommonComboBox *trackLangCom = nullptr;
    QFrame *switchPageFrame = nullptr;
    CommonComboBox *animaCom = nullptr;
    CommonComboBox *posCom = nullptr;
    CommonComboBox *loseCom = nullptr;
    QFrame *vstFrame = nullptr;
    // vstBtn and vstNoBtn share one row; initVstStatus shows one and hides the other.
    QPushButton *vstBtn = nullptr;
    QPushButton *vstNoBtn = nullptr;
    QFrame *crashReportFrame = nullptr;
    QCheckBox *crashReportCheckBox = nullptr;
};

SettingsCommonPage::SettingsCommonPage(QWidget *parent)
    : QWidget(parent)
    , m_form(std::make_unique<Form>())
{
    // The steps from here are ordered: initVstStatus and connectSettings dereference widgets that
    // setUpForm creates.
    setUpForm();
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_form->vstFrame->setVisible(true);
    initVstStatus();
    connectSettings();
}

// Defaulted here and not in the header, because unique_ptr can delete a Form only where the type
// is complete.
SettingsCommonPage::~SettingsCommonPage() = default;

void SettingsCommonPage::setUpForm()
{
    setObjectName(QStringLiteral("SettingsCommonPage"));
    setStyleSheet(QLatin1String(kStyleSheet));
    Form &form = *m_form;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 8, 24, 8);
    outer->setSpacing(0);

    // Collects the labels made by the label helper below, in whatever section they sit, so that
    // the end of this method can give them one width.
    QList<QLabel *> rowLabels;
    const auto label = [&rowLabels](const QString &text, QWidget *parent) {
        auto *item = new QLabel(text, parent);
        item->setTextFormat(Qt::RichText);
        item->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowLabels.append(item);
        return item;
    };
    const auto combo = [](const char *name, QWidget *parent) {
        auto *box = named<CommonComboBox>(name, parent);
        box->setFixedSize(kComboWidth, kComboHeight);
        return box;
    };
    const auto grid = [](QFrame *frame) {
        auto *layout = new QGridLayout(frame);
        layout->setContentsMargins(0, 16, 0, 16);
        layout->setHorizontalSpacing(12);
        layout->setVerticalSpacing(12);
        // The empty third column takes all spare width, which keeps labels and controls together
        // at the left.
        layout->setColumnStretch(2, 1);
        return layout;
    };
    const auto addRow = [&label](QGridLayout *layout, const QString &text, QWidget *control) {
        // A fresh QGridLayout already counts one row, so the first pair lands in row 1, the next
        // in row 2, and row 0 stays empty without taking height.
        const int row = layout->rowCount();
        // The label gets the control's parent, so the control must have been created inside the
        // section's frame before addRow is called.
        layout->addWidget(label(text, control->parentWidget()), row, 0);
        layout->addWidget(control, row, 1, Qt::AlignLeft);
    };

    form.transFrame = section("transFrame", this);
    QGridLayout *transLayout = grid(form.transFrame);
    form.transCom = combo("transCom", form.transFrame);
    addRow(transLayout, tr("语言："), form.transCom);
    form.trackLangCom = combo("trackLangCom", form.transFrame);
    addRow(transLayout, tr("默认歌唱语言："), form.trackLangCom);
    outer->addWidget(form.transFrame);

    form.switchPageFrame = section("switchPageFrame", this);
    QGridLayout *switchLayout = grid(form.switchPageFrame);
    form.animaCom = combo("animaCom", form.switchPageFrame);
    addRow(switchLayout, tr("翻页动画："), form.animaCom);
    form.posCom = combo("posCom", form.switchPageFrame);
    addRow(switchLayout, tr("翻页位置："), form.posCom);
    form.loseCom = combo("loseCom", form.switchPageFrame);
    addRow(switchLayout, tr("翻页失效："), form.loseCom);
    outer->addWidget(form.switchPageFrame);

    form.vstFrame = section("vstFrame", this);
    auto *vstLayout = new QHBoxLayout(form.vstFrame);
    vstLayout->setContentsMargins(0, 16, 0, 16);
    vstLayout->setSpacing(12);
    // This row has a horizontal layout and no grid, yet its label comes from the same helper and
    // so takes part in the common label width.
    vstLayout->addWidget(label(tr("QOV Bridge："), form.vstFrame));
    form.vstBtn = named<QPushButton>("vstBtn", form.vstFrame);
    form.vstBtn->setText(tr("安装插件"));
    // The purple look of the button depends on this value: the rules match vstBtn only together
    // with st="yes".
    form.vstBtn->setProperty("st", QStringLiteral("yes"));
    form.vstBtn->setCursor(Qt::PointingHandCursor);
    vstLayout->addWidget(form.vstBtn);
    form.vstNoBtn = named<QPushButton>("vstNoBtn", form.vstFrame);
    form.vstNoBtn->setText(tr("已安装"));
    vstLayout->addWidget(form.vstNoBtn);
    vstLayout->addStretch(1);
    outer->addWidget(form.vstFrame);

    form.crashReportFrame = section("crashReportFrame", this);
    auto *crashLayout = new QGridLayout(form.crashReportFrame);
    crashLayout->setContentsMargins(0, 16, 0, 16);
    crashLayout->setHorizontalSpacing(12);
    crashLayout->addWidget(label(tr("崩溃上报："), form.crashReportFrame), 0, 0);
    form.crashReportCheckBox = named<QCheckBox>("crashReportCheckBox", form.crashReportFrame);
    // Holds only until connectSettings loads the stored value; without a settings group the box
    // stays checked.
    form.crashReportCheckBox->setChecked(true);
    crashLayout->addWidget(form.crashReportCheckBox, 0, 1, Qt::AlignLeft);
    // Made without the label helper on purpose of layout: this long sentence would otherwise count
    // as a row label and widen the label column of every section.
    auto *note = named<QLabel>("crashReportNoteLabel", form.crashReportFrame);
    note->setText(tr("* 自动将崩溃数据上传到QOV服务器，以供开发人员排查"));
    note->setWordWrap(true);
    // Row 1 across all three columns, below both the label and the check box.
    crashLayout->addWidget(note, 1, 0, 1, 3);
    crashLayout->setColumnStretch(2, 1);
    outer->addWidget(form.crashReportFrame);
    outer->addStretch(1);

    // One label column for all sections, so their controls line up; the width is the
    // widest label in the font its style sheet gives it.
    int labelWidth = 0;
    for (QLabel *item : std::as_const(rowLabels)) {
        // A style sheet's font reaches a widget when it is polished, normally at first show.
        // Without this call sizeHint() could measure the default font and the column would come
        // out wrong.
        item->ensurePolished();
        labelWidth = qMax(labelWidth, item->sizeHint().width());
    }
    // A second pass, since the widest label is known only after all were measured: widths of 60,
    // 104 and 91 give each label a minimum of 104.
    for (QLabel *item : std::as_const(rowLabels))
        item->setMinimumWidth(labelWidth);
}

void SettingsCommonPage::connectSettings()
{
    // With no settings group nothing below is filled or connected.
    SettingsGeneralDataGroup *general = generalSettings();
    if (!general)
        return;
    Form &form = *m_form;

    // The interface languages always show in their own language.
    form.transCom->setStrList(
        {QStringLiteral("简体中文"), QStringLiteral("English-US"), QStringLiteral("日本語")},
        static_cast<int>(general->interfaceLanguage()));
    // Connected only after the list is filled, here and for the other boxes, so that filling a box
    // cannot write a value back into the settings.
    connect(form.transCom, &CommonComboBox::currentChanged, this,
        &SettingsCommonPage::onTransComCurrentIndexChanged);
    connect(general, &SettingsGeneralDataGroup::interfaceLanguageChanged, this,
        &SettingsCommonPage::onInterfaceLanguageChanged);

    // These items must stay in the order of kTrackLanguageOfItem. A stored 2 (English) is found at
    // index 3, which is "使用英语"; a stored 1 (Japanese) is at index 4.
    form.trackLangCom->setStrList({tr("使用歌手原生语种"), tr("使用界面语言"), tr("使用中文"),
                                      tr("使用英语"), tr("使用日语")},
        mapLanguageToTrackLangComboBoxIdx(general->trackDefaultLanguage()));
    connect(form.trackLangCom, &CommonComboBox::currentChanged, this,
        &SettingsCommonPage::onTrackLangComCurrentIndexChanged);
    connect(general, &SettingsGeneralDataGroup::trackDefaultLanguageChanged, this,
        &SettingsCommonPage::onTrackDefaultLanguageChanged);

    // For this box and the two after it the enum's value is the item index, with no table between.
    // The items must follow the enum's numbering: swapping two texts would make the box store the
    // wrong choice.
    form.animaCom->setStrList(
        {tr("无"), tr("标准"), tr("缓速")}, static_cast<int>(general->pagingAnimationSpeed()));
    connect(form.animaCom, &CommonComboBox::currentChanged, this,
        &SettingsCommonPage::onAnimaComCurrentIndexChanged);
    connect(general, &SettingsGeneralDataGroup::pagingAnimationSpeedChanged, this,
        &SettingsCommonPage::onPagingAnimationSpeedChanged);

    form.posCom->setStrList({tr("到达70%视野"), tr("到达80%视野"), tr("到达90%视野")},
        static_cast<int>(general->pagingTriggerPosition()));
    connect(form.posCom, &CommonComboBox::currentChanged, this,
        &SettingsCommonPage::onPosComCurrentIndexChanged);
    connect(general, &SettingsGeneralDataGroup::pagingTriggerPositionChanged, this,
        &SettingsCommonPage::onPagingTriggerPositionChanged);

    form.loseCom->setStrList({tr("视野小于5秒"), tr("视野小于2.5秒"), tr("始终不失效")},
        static_cast<int>(general->pagingBypassVision()));
    connect(form.loseCom, &CommonComboBox::currentChanged, this,
        &SettingsCommonPage::onLoseComCurrentIndexChanged);
    connect(general, &SettingsGeneralDataGroup::pagingBypassVisionChanged, this,
        &SettingsCommonPage::onPagingBypassVisionChanged);

    form.crashReportCheckBox->setChecked(general->shouldAutoReportCrash());
    // clicked comes from the user only, whereas toggled would also fire on setChecked. The slot
    // below can therefore update the box without causing another write.
    connect(form.crashReportCheckBox, &QCheckBox::clicked, this, [this](bool) {
        if (SettingsGeneralDataGroup *group = generalSettings())
            group->setShouldAutoReportCrash(m_form->crashReportCheckBox->isChecked());
    });
    connect(general, &SettingsGeneralDataGroup::shouldAutoReportCrashChanged, this, [this] {
        if (SettingsGeneralDataGroup *group = generalSettings())
            m_form->crashReportCheckBox->setChecked(group->shouldAutoReportCrash());
    });

    connect(form.vstBtn, &QPushButton::clicked, this, &SettingsCommonPage::onVstClicked);
}

void SettingsCommonPage::initVstStatus()
{
    // A missing service counts as "not installed", so the install button is shown.
    QOVBridgeService *bridge = QOVBridgeService::instance();
    QString installedVersion;
    const int state = bridge ? bridge->checkNeedInstallVst(installedVersion)
                             : int(QOVBridgeService::InstallCheckResult::NotInstalled);
    // Any state other than NoNeedToInstall keeps the action button visible; an older installed
    // version also changes its text to "更新插件".
    const bool installed = state == int(QOVBridgeService::InstallCheckResult::NoNeedToInstall);
    m_form->vstBtn->setVisible(!installed);
    m_form->vstNoBtn->setVisible(installed);
    if (state == int(QOVBridgeService::InstallCheckResult::LowerVersionInstalled))
        m_form->vstBtn->setText(tr("更新插件"));
}

// Only the install state has to be asked again, since it has no change signal connected here; the
// settings controls follow the group by themselves.
void SettingsCommonPage::updateSetting()
{
    initVstStatus();
}

// Searches the table for the stored value and returns its position, for example 0 (Chinese) gives
// 2. The values in the table must be unique, or the later of two equal entries could never be
// selected.
int SettingsCommonPage::mapLanguageToTrackLangComboBoxIdx(int language)
{
    for (int index = 0; index < int(std::size(kTrackLanguageOfItem)); ++index) {
        if (kTrackLanguageOfItem[index] == language)
            return index;
    }
    A_UNREACHABLE();
}

int SettingsCommonPage::mapTrackLangComboBoxIdxToLanguage(int index)
{
    // The range is checked before the array is read; -1 and 5 are both outside the five items.
    if (index < 0 || index >= int(std::size(kTrackLanguageOfItem)))
        A_UNREACHABLE();
    // The inverse of the search above: index 3 gives 2, and looking up 2 leads back to index 3.
    return kTrackLanguageOfItem[index];
}

void SettingsCommonPage::onTransComCurrentIndexChanged(int index, const QString &text)
{
    QOV_LOG_INFO << "local_lang:" << index << text;
    // Only stores the choice. The alert is raised by onInterfaceLanguageChanged when the group
    // reports the change, so it also appears for changes made outside this page.
    if (SettingsGeneralDataGroup *general = generalSettings())
        general->setInterfaceLanguage(static_cast<InterfaceLanguageNS::InterfaceLanguage>(index));
}

// The index must go through the table here: a plain cast would turn item 2, Chinese, into 2, which
// stands for English.
void SettingsCommonPage::onTrackLangComCurrentIndexChanged(int index, const QString &text)
{
    Q_UNUSED(text)
    if (SettingsGeneralDataGroup *general = generalSettings())
        general->setTrackDefaultLanguage(mapTrackLangComboBoxIdxToLanguage(index));
}

// The reverse of the cast in connectSettings: item 2, "缓速", is stored as enum value 2.
void SettingsCommonPage::onAnimaComCurrentIndexChanged(int index, const QString &text)
{
    Q_UNUSED(text)
    if (SettingsGeneralDataGroup *general = generalSettings())
        general->setPagingAnimationSpeed(static_cast<PagingAnimationSpeed>(index));
}

void SettingsCommonPage::onPosComCurrentIndexChanged(int index, const QString &text)
{
    Q_UNUSED(text)
    if (SettingsGeneralDataGroup *general = generalSettings())
        general->setPagingTriggerPosition(static_cast<PagingTriggerPosition>(index));
}

void SettingsCommonPage::onLoseComCurrentIndexChanged(int index, const QString &text)
{
    Q_UNUSED(text)
    if (SettingsGeneralDataGroup *general = generalSettings())
        general->setPagingBypassVision(static_cast<PagingBypassVision>(index));
}

void SettingsCommonPage::onVstClicked()
{
    QOVBridgeService *bridge = QOVBridgeService::instance();
    // A missing service and a failed install end the same way: an error toast, and the button
    // stays as it was for another try.
    if (!bridge || !bridge->installVst()) {
        QOVRouterToast::show(
            tr("QOV Bridge 安装失败，请授予安装权限。"), QOVRouterToast::Error, 3.0);
        return;
    }
    QOVRouterToast::show(tr("QOV Bridge 安装完成"), QOVRouterToast::Normal, 3.0);
    // Asks the service again instead of assuming success, and swaps the buttons according to its
    // answer.
    initVstStatus();
}

void SettingsCommonPage::onInterfaceLanguageChanged()
{
    SettingsGeneralDataGroup *general = generalSettings();
    if (!general)
        return;
    // Brings the box in line when the change came from elsewhere; after the user's own choice it
    // selects the item already shown.
    m_form->transCom->setCurrentIndex(static_cast<int>(general->interfaceLanguage()), false);
    showLanguageChangedAlert();
}

void SettingsCommonPage::showLanguageChangedAlert()
{
    // The source texts are the fallback: they remain wherever no translator has an entry.
    QString message = QString::fromUtf8(kLanguageChangedText);
    QString ok = QString::fromUtf8(kOkText);
    QString restart = QString::fromUtf8(kRestartText);
    // The running interface keeps its language; only the alert speaks the new one.
    if (LocalizePlugin *localize = LocalizePlugin::instance()) {
        // Not tested for null, because onInterfaceLanguageChanged has already returned in that
        // case; a new caller has to make the same check.
        const SettingsGeneralDataGroup *general = generalSettings();
        const TranslatorsInfo info
            = localize->createTranslators(general->interfaceLanguage(), this);
        // Each translator may replace what an earlier one found, so the last non-empty translation
        // wins: "OK" followed by an empty result stays "OK".
        for (QTranslator *translator : info.translators) {
            const auto take = [translator](QString &text, const char *source) {
                // The lookup uses the source literal and not the current text, which may already
                // be translated and would no longer match a key.
                const QString translated = translator->translate(kContext, source);
                if (!translated.isEmpty())
                    text = translated;
            };
            take(message, kLanguageChangedText);
            take(ok, kOkText);
            take(restart, kRestartText);
            // The translators serve only these three lookups and are not installed in the
            // application here.
            translator->deleteLater();
        }
    }

    // No parent, so destroying the settings page does not take the alert with it. Its place over
    // the page is therefore set explicitly before it is shown.
    auto *alert = new CommonAlertDialog(nullptr);
    alert->setObjectName(QStringLiteral("interfaceLanguageChangedAlert"));
    alert->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_alert.svg"));
    alert->setTitle(message);
    auto *restartAction = new CommonAlertAction(nullptr);
    restartAction->setTitle(restart);
    restartAction->setStyle(CommonAlertAction::Secondary);
    // Queued: the restart closes windows, the alert among them, while its click is handled.
    connect(restartAction, &CommonAlertAction::actionClicked, QOVRouter::instance(),
        &QOVRouter::restart, Qt::QueuedConnection);
    alert->addAction(restartAction);
    // No handler is connected to this action: the new language is already stored, so there is
    // nothing left to do when the user declines the restart.
    auto *okAction = new CommonAlertAction(nullptr);
    okAction->setTitle(ok);
    okAction->setStyle(CommonAlertAction::Primary);
    alert->addAction(okAction);
    ScreenUtils::moveToCenterRelativeTo(alert, this);
    alert->show();
}

// The slot takes no value from the signal and reads the group's current one, then turns it into an
// item through the table.
void SettingsCommonPage::onTrackDefaultLanguageChanged()
{
    if (SettingsGeneralDataGroup *general = generalSettings())
        m_form->trackLangCom->setCurrentIndex(
            mapLanguageToTrackLangComboBoxIdx(general->trackDefaultLanguage()), false);
}

void SettingsCommonPage::onPagingAnimationSpeedChanged()
{
    if (SettingsGeneralDataGroup *general = generalSettings())
        m_form->animaCom->setCurrentIndex(static_cast<int>(general->pagingAnimationSpeed()), false);
}

void SettingsCommonPage::onPagingTriggerPositionChanged()
{
    if (SettingsGeneralDataGroup *general = generalSettings())
        m_form->posCom->setCurrentIndex(static_cast<int>(general->pagingTriggerPosition()), false);
}

// Runs after the page's own write as well as after a change from outside; in the first case the
// item is already the current one.
void SettingsCommonPage::onPagingBypassVisionChanged()
{
    if (SettingsGeneralDataGroup *general = generalSettings())
        m_form->loseCom->setCurrentIndex(static_cast<int>(general->pagingBypassVision()), false);
}
