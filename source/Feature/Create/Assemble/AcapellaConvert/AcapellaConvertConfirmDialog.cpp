/*
 * Collects the choices for a vocal conversion while a configuration request runs in the
 * background. The constructor builds the form, restores the saved choices, resolves the clip range
 * and queues the request for the next event loop pass. The answer goes through onConfigArrived,
 * which records either an error or a back-end version, and checkPreparingDone turns those two
 * strings into the dialog's state. Once a version is known, onStart saves the choices, emits them
 * with the range and accepts the dialog.
 */
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Router/QOVRouterToast.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertConfig.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertService.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertBusyIndicator.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"

namespace {

// The group and the two keys are the layout of the settings file, read in the constructor and
// written in onStart. Renaming one makes choices saved earlier unreadable.
const char kStateGroup[] = "ui_state";
const char kLastLangKey[] = "last_lang";
const char kApplyPitchKey[] = "apply_pitch";
// Pixels, measured in the confirm label's own font.
constexpr int kNameElideWidth = 150;

// The selectors match the object names given in buildForm, so renaming a widget there silently
// drops its styling.
const char kStyleSheet[] = R"(
#contentFrame { border-radius: 10px; background: #292C32; border: 1px solid #343740; }
#contentFrame #langSelectorWidget, #contentFrame #optionsWidget {
  border: 1px solid #343740; border-radius: 2px; }
#topWidget { background: #343740; border-top-left-radius: 8px; border-top-right-radius: 8px; }
#titleLabel { font-weight: 700; font-size: 13px; color: white; }
#hintLabel { font-weight: 400; font-size: 13px; color: rgba(255, 255, 255, 128); }
#line { color: #343740; background: #343740; border: none; max-height: 1px; min-height: 1px; }
#langSelectorWidget QPushButton { min-width: 80px; min-height: 34px; max-height: 34px;
  border-radius: 4px; background: #292C32; border: 1px solid #343740; color: white; }
#langSelectorWidget QPushButton:checked { background: #9087F6; border: 1px solid #FFFFFF; }
#confirmLabel { font-weight: 400; font-size: 13px; color: #FFFFFF; }
#pitchCheckBox { color: #FFFFFF; font-weight: 400; font-size: 13px; }
#pitchCheckBox::indicator:checked { image: url(:/res/Base/UIKit/Common/Checkbox/checked.svg); }
#pitchCheckBox::indicator:unchecked { image: url(:/res/Base/UIKit/Common/Checkbox/unchecked.svg); }
)";

// The function-local static is built on first use and shared by the whole process. It is returned
// by reference so that the setter can replace it in place.
AcapellaConvertConfirmDialog::ConfigTaskMaker &configTaskMakerForTests()
{
    static AcapellaConvertConfirmDialog::ConfigTaskMaker maker;
    return maker;
}

// An installed maker takes precedence over the service. The result is not started yet, and it is
// null when there is no service instance, a case the constructor handles by reporting an error.
AcapellaConvertConfirmDialog::ConfigTask *makeConfigTask()
{
    if (configTaskMakerForTests())
        return configTaskMakerForTests()();
    AcapellaConvertService *service = AcapellaConvertService::instance();
    return service ? service->createConfigTask() : nullptr;
}

// Creates a child widget owned by its parent and gives it the object name that the style sheet
// selectors look for.
template <typename T>
T *named(const char *name, QWidget *parent)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QVBoxLayout *vbox(QWidget *widget, int spacing, const QMargins &margins)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

} // namespace

// The order matters: buildForm creates the widgets that the later steps use, and the range must be
// resolved before the confirm button's handler copies it. The request is only queued here, so its
// answer arrives after construction.
AcapellaConvertConfirmDialog::AcapellaConvertConfirmDialog(TrackViewState *state,
    std::shared_ptr<AudioPattern> src, int clipPos, int clipDur, QWidget *parent)
    : NavigatorDialog(parent)
    , m_src(std::move(src))
{
    Q_UNUSED(state)
    buildForm();
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog must be created with new, because closing it deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);

    // A change of screen scale can change text metrics and the cursor image, so both are worked
    // out again.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this,
        [this] { fitToLayout(); });

    m_cancelBtn->setStyle(CommonButton::Secondary);
    m_confirmBtn->setStyle(CommonButton::Primary);

    const QString name = m_src ? m_src->name() : QString();
    // Polishing applies the style sheet's font first; otherwise the name would be measured with
    // the font the label had before styling.
    m_confirmLabel->ensurePolished();
    // Fills the %1 that buildForm left in the text, which can be done only once. Eliding in the
    // middle keeps both the beginning and the end of a long name visible.
    m_confirmLabel->setText(m_confirmLabel->text().arg(
        QFontMetrics(m_confirmLabel->font()).elidedText(name, Qt::ElideMiddle, kNameElideWidth)));
    // The label's text has changed, so a size cached for the old text must not be reused.
    m_langSelectorWidget->layout()->invalidate();

    MovableWidgetHelper::fakeNativeFrame(this, m_rootFrame);

    const QString stateFile = getStateSettingFilePath();
    // buildForm has already checked Chinese, so that choice stands if the restored language has no
    // button.
    setCurrentSelectedLang(AcapellaConvert::getVtLangEnumfromStr(
        UserDefaults::getVariant(stateFile, kStateGroup, kLastLangKey).toString(),
        AcapellaConvert::CH));
    bool isNumber = false;
    const int applyPitch
        = UserDefaults::getVariant(stateFile, kStateGroup, kApplyPitchKey).toInt(&isNumber);
    // A missing or non-numeric entry leaves isNumber false and the box unchecked; onStart writes 0
    // or 1.
    m_pitchCheckBox->setChecked(isNumber && applyPitch != 0);

    // With neither an error nor a version yet, this puts the confirm button into its disabled
    // waiting state.
    checkPreparingDone();

    if (m_src) {
        // The two values fall back separately: a position of -1 with a duration of 480 takes the
        // pattern's position but keeps 480. Without a pattern both members stay 0, whatever was
        // passed.
        m_clipPos = clipPos < 0 ? m_src->clipPos() : clipPos;
        m_clipDur = clipDur < 0 ? m_src->clipDur() : clipDur;
    }

    if (ConfigTask *task = makeConfigTask()) {
        QPointer<AcapellaConvertConfirmDialog> self(this);
        const std::shared_ptr<AudioPattern> pattern = m_src;
        // Connected before the task is started, so an answer given during handle() is not missed.
        task->connectFinished(
            this, [self, pattern](const AcapellaConvertConfig &config, const QString &error) {
                // The guarded pointer is tested before use because the dialog can be closed and
                // deleted while the request is still running.
                if (!self) {
                    QOV_LOG_WARN << "requestConfig end but dialog becomes null.";
                    return;
                }
                self->onConfigArrived(config, error);
            });
        // Started on the next pass, so that an answer at once still reaches the listeners
        // the asking code connects after construction; a dialog gone before then takes the
        // unstarted request with it.
        m_unstartedConfigTask = task;
        // The dialog is the timer's context object, so the callback does not run once the dialog
        // is destroyed.
        QTimer::singleShot(0, this, [this] {
            // The member has the type of the task's base class, but only a ConfigTask is assigned
            // to it, which makes the downcast valid.
            auto *pending = static_cast<ConfigTask *>(m_unstartedConfigTask.data());
            // Cleared before handle() is called: from here on the destructor must not delete a
            // task that has been started.
            m_unstartedConfigTask.clear();
            if (pending)
                pending->handle();
        });
    } else {
        // Only while the service registry tears down.
        QTimer::singleShot(
            0, this, [this] { onConfigArrived(AcapellaConvertConfig(), tr("网络初始化失败！")); });
    }

    const int resolvedPos = m_clipPos;
    const int resolvedDur = m_clipDur;
    // The handler holds the range by value, so the conversion uses the range resolved at
    // construction.
    connect(m_confirmBtn, &QPushButton::clicked, this,
        [this, resolvedPos, resolvedDur] { onStart(resolvedPos, resolvedDur); });
}

AcapellaConvertConfirmDialog::~AcapellaConvertConfirmDialog()
{
    // Only a request that has not been started is still referenced here. After the start the
    // pointer is null, and deleting null does nothing.
    delete m_unstartedConfigTask.data();
}

// Creates the widgets and stores the ones needed later in members, so it must run before other
// code touches those members. The nesting is root frame, content frame, then top strip, centre
// column and button row. Parents own their children, so nothing here is deleted by hand.
void AcapellaConvertConfirmDialog::buildForm()
{
    setObjectName(QStringLiteral("AcapellaConvertConfirmDialog"));
    resize(388, 595);
    setMinimumSize(388, 506);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setStyleSheet(QLatin1String(kStyleSheet));

    // Installs the dialog's own layout, which the layout() call below then returns.
    vbox(this, 0, {0, 0, 0, 0});
    m_rootFrame = named<QFrame>("rootFrame", this);
    layout()->addWidget(m_rootFrame);
    QVBoxLayout *rootLayout = vbox(m_rootFrame, 0, {0, 0, 0, 0});

    auto *contentFrame = named<QFrame>("contentFrame", m_rootFrame);
    contentFrame->setFrameShape(QFrame::StyledPanel);
    contentFrame->setFrameShadow(QFrame::Raised);
    rootLayout->addWidget(contentFrame);
    QVBoxLayout *contentLayout = vbox(contentFrame, 0, {0, 0, 0, 0});

    auto *topWidget = named<MovableWidgetHelper>("topWidget", contentFrame);
    topWidget->setFixedHeight(32);
    // The window is frameless and has no native title bar, so this strip is hooked up to move the
    // dialog.
    topWidget->connectMoveSignalWith(this);
    vbox(topWidget, 0, {0, 0, 0, 0});
    contentLayout->addWidget(topWidget);

    auto *centerWidget = named<QWidget>("centerWidget", contentFrame);
    QVBoxLayout *center = vbox(centerWidget, 10, {36, 24, 36, 24});
    contentLayout->addWidget(centerWidget);

    center->addSpacing(0);
    auto *imageRow = new QHBoxLayout;
    auto *imageLabel = named<QLabel>("imageLabel", centerWidget);
    imageLabel->setMargin(1);
    imageLabel->setPixmap(QPixmap(QStringLiteral(":/res/Feature/Create/Assemble/AcapellaConvert/"
                                                 "vocal_transcript_dialog_img.svg")));
    imageRow->addStretch(1);
    imageRow->addWidget(imageLabel);
    imageRow->addStretch(1);
    center->addLayout(imageRow);

    auto *titleLabel = named<QLabel>("titleLabel", centerWidget);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setMinimumHeight(16);
    titleLabel->setText(tr("<html><head/><body><p>干声转换(Beta)</p></body></html>"));
    center->addWidget(titleLabel);

    auto *hintLabel = named<QLabel>("hintLabel", centerWidget);
    hintLabel->setAlignment(Qt::AlignCenter);
    // Wrapping makes the height depend on the width, which is why fitToLayout asks the layout for
    // a height for a given width.
    hintLabel->setWordWrap(true);
    hintLabel->setText(
        tr("<p style='line-height: 16px;'>将干声音频转换为包含音符、歌词的MIDI片段</p>")
        + QLatin1Char('\n')
        + tr("<p style='line-height: 16px;'>*为保证转换效果，确保音频为单一语种的干声</p>"));
    center->addWidget(hintLabel);

    auto *lineParent = named<QWidget>("lineParentWidget", centerWidget);
    // The line itself is one pixel high by its style rule; the taller parent supplies the space
    // around it.
    lineParent->setMinimumHeight(20);
    QVBoxLayout *lineLayout = vbox(lineParent, 0, {16, 0, 16, 0});
    auto *line = named<QFrame>("line", lineParent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    lineLayout->addWidget(line);
    center->addWidget(lineParent);

    auto *indicatorContainer = named<QWidget>("indicatorContainer", centerWidget);
    auto *indicatorLayout = new QHBoxLayout(indicatorContainer);
    indicatorLayout->setContentsMargins(0, 0, 0, 0);
    m_indicatorWidget = new AcapellaConvertBusyIndicator(indicatorContainer);
    m_indicatorWidget->setObjectName(QStringLiteral("indicatorWidget"));
    // Equal stretches on both sides keep the indicator centred when its text, and with it its
    // width, changes.
    indicatorLayout->addStretch(1);
    indicatorLayout->addWidget(m_indicatorWidget);
    indicatorLayout->addStretch(1);
    center->addWidget(indicatorContainer);

    m_langSelectorWidget = named<QWidget>("langSelectorWidget", centerWidget);
    // Lets this plain container draw the border that its style sheet rule describes.
    m_langSelectorWidget->setAttribute(Qt::WA_StyledBackground);
    QVBoxLayout *langLayout = vbox(m_langSelectorWidget, 14, {8, 14, 8, 14});
    m_confirmLabel = named<QLabel>("confirmLabel", m_langSelectorWidget);
    m_confirmLabel->setWordWrap(true);
    m_confirmLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_confirmLabel->setMinimumHeight(16);
    // The %1 stays in place until the constructor inserts the shortened pattern name.
    m_confirmLabel->setText(tr("请确认这段干声[%1]所演唱的语言"));
    langLayout->addWidget(m_confirmLabel);
    auto *buttonRow = named<QWidget>("widget", m_langSelectorWidget);
    buttonRow->setMinimumHeight(34);
    auto *buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setSpacing(16);
    buttonLayout->setContentsMargins(1, 1, 1, 1);
    m_langButtonGroup = new QButtonGroup(this);
    m_langButtonGroup->setObjectName(QStringLiteral("langButtonGroup"));
    // Checking one language unchecks the others, so setCurrentSelectedLang only has to check the
    // wanted button.
    m_langButtonGroup->setExclusive(true);
    // The table sets the order of the buttons on screen. A language added here must also be added
    // to the list in getCurrentSelectedLang, or its button reads back as Chinese.
    const struct
    {
        const char *objectName;
        QString text;
        AcapellaConvert::AcapellaConvertLanguage lang;
    } languages[] = {
        {"langCHNButton", tr("中文"), AcapellaConvert::CH},
        {"langENGButton", tr("英语"), AcapellaConvert::EN},
        {"langJPNButton", tr("日语"), AcapellaConvert::JP},
    };
    for (const auto &l : languages) {
        auto *button = named<QPushButton>(l.objectName, buttonRow);
        button->setText(l.text);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The enum value serves as the button's id, and both the setter and the getter find the
        // button through it.
        m_langButtonGroup->addButton(button, int(l.lang));
        buttonLayout->addWidget(button);
    }
    // Ensures that one language is checked from the start, before the saved choice is known.
    setCurrentSelectedLang(AcapellaConvert::CH);
    langLayout->addWidget(buttonRow);
    center->addWidget(m_langSelectorWidget);

    auto *optionsWidget = named<QWidget>("optionsWidget", centerWidget);
    optionsWidget->setAttribute(Qt::WA_StyledBackground);
    optionsWidget->setMinimumSize(288, 44);
    QVBoxLayout *optionsLayout = vbox(optionsWidget, 0, {8, 14, 8, 14});
    m_pitchCheckBox = named<QCheckBox>("pitchCheckBox", optionsWidget);
    m_pitchCheckBox->setText(tr("应用干声音高线"));
    m_pitchCheckBox->setChecked(false);
    optionsLayout->addWidget(m_pitchCheckBox);
    center->addWidget(optionsWidget);
    // Takes up spare height, so the rows above stay together at the top.
    center->addStretch(1);

    auto *buttonBox = named<QWidget>("buttonBox", contentFrame);
    auto *boxLayout = new QHBoxLayout(buttonBox);
    boxLayout->setSpacing(0);
    boxLayout->setContentsMargins(8, 0, 8, 8);
    m_cancelBtn = named<CommonButton>("cancelBtn", buttonBox);
    m_confirmBtn = named<CommonButton>("confirmBtn", buttonBox);
    for (CommonButton *button : {m_cancelBtn, m_confirmBtn}) {
        button->setFlat(true);
        button->setCheckable(false);
        button->setMinimumWidth(116);
        button->setFixedHeight(32);
    }
    m_cancelBtn->setTitle(tr("取消"));
    // Only a starting title: the constructor's checkPreparingDone call soon replaces it with the
    // waiting text.
    m_confirmBtn->setTitle(tr("开始转换"));
    boxLayout->addWidget(m_cancelBtn, 0, Qt::AlignVCenter);
    boxLayout->addStretch(1);
    boxLayout->addWidget(m_confirmBtn, 0, Qt::AlignVCenter);
    contentLayout->addWidget(buttonBox);
}

// Fixes the dialog at its minimum width and the height its layout needs there. The width comes
// from the minimum, which setFixedSize sets to the same value again, so repeated calls do not make
// the dialog drift.
void AcapellaConvertConfirmDialog::fitToLayout()
{
    // The cursor is made for a given pixel ratio, so it is fetched again for the current one.
    setCursor(
        CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, devicePixelRatioF()));
    const int width = minimumWidth();
    QLayout *l = layout();
    int height = l && l->hasHeightForWidth() ? l->heightForWidth(width) : -1;
    // Covers a missing layout, a layout whose height does not depend on its width, and a useless
    // result of zero or less.
    if (height <= 0)
        height = sizeHint().height();
    setFixedSize(width, height);
}

QString AcapellaConvertConfirmDialog::getStateSettingFilePath()
{
    const QString folder
        = PathHelper::appendComponent(FileManager::getEngineerFolderPath(), "vocaltranscript");
    // Not a plain getter: the folder is created on the way, so that the file can be written there
    // later.
    FileManager::makeSureFolderExists(folder);
    return PathHelper::appendComponent(folder, "vt.conf");
}

void AcapellaConvertConfirmDialog::setConfigTaskMakerForTests(ConfigTaskMaker maker)
{
    // Affects dialogs constructed afterwards, since the constructor asks for its task just once.
    configTaskMakerForTests() = std::move(maker);
}

// Ends the waiting state. An error is recorded and leads to rejection, and the configuration is
// then not looked at. Otherwise the indicator gets its level and estimate, and the version unlocks
// the confirm button.
void AcapellaConvertConfirmDialog::onConfigArrived(
    const AcapellaConvertConfig &config, const QString &error)
{
    if (!error.isEmpty()) {
        // The text must be stored before the check that follows, which decides by whether this
        // string is empty.
        m_preparingError += tr("无法获得抽参服务状态：%1").arg(error);
        checkPreparingDone();
        return;
    }
    // The estimate is for the range that is converted, not the whole clip.
    const double rangeSec = m_src
        ? AiPluginResourceExportSource::fromPattern(m_src, m_clipPos, m_clipDur).rangeLength
        : 0.0;
    m_indicatorWidget->setConfig(config, rangeSec);
    // Must be set before checkPreparingDone, which takes a non-empty version as the sign that the
    // answer has arrived. An empty version leaves the button disabled.
    m_backendVersion = config.version;
    checkPreparingDone();
}

void AcapellaConvertConfirmDialog::setCurrentSelectedLang(
    AcapellaConvert::AcapellaConvertLanguage lang)
{
    // A language without a button is ignored and the current choice stays.
    if (QAbstractButton *button = m_langButtonGroup->button(int(lang)))
        button->setChecked(true);
}

AcapellaConvert::AcapellaConvertLanguage
AcapellaConvertConfirmDialog::getCurrentSelectedLang() const
{
    for (const auto lang : {AcapellaConvert::CH, AcapellaConvert::EN, AcapellaConvert::JP}) {
        const QAbstractButton *button = m_langButtonGroup->button(int(lang));
        if (button && button->isChecked())
            return lang;
    }
    // Reached only if none of the three buttons is checked.
    return AcapellaConvert::CH;
}

// Derives the dialog's state from two strings. An error comes first and closes the dialog even if
// a version is known, then a version enables the button, and with both empty the dialog keeps
// waiting. Nothing is remembered between calls, so it can be called again after either string
// changes.
void AcapellaConvertConfirmDialog::checkPreparingDone()
{
    if (!m_preparingError.isEmpty()) {
        // The toast goes to the main window because this dialog closes right after it.
        QOVRouterToast::showOnMainWidget(
            tr("确认抽参服务器队列时出现问题：%1").arg(m_preparingError), QOVRouterToast::Error,
            3.0);
        reject();
        return;
    }
    if (!m_backendVersion.isEmpty()) {
        m_confirmBtn->setEnabled(true);
        m_confirmBtn->setTitle(tr("开始转换"));
        return;
    }
    QOV_LOG_DEBUG << "checkPreparingDone: Not all preparing task finished, return;";
    m_confirmBtn->setEnabled(false);
    m_confirmBtn->setTitle(tr("准备中..."));
}

void AcapellaConvertConfirmDialog::onStart(int clipPos, int clipDur)
{
    // Repeats the condition that enables the button, so that an accepted conversion carries a
    // version.
    if (m_backendVersion.isEmpty())
        return;
    const AcapellaConvert::AcapellaConvertLanguage lang = getCurrentSelectedLang();
    const bool applyPitch = m_pitchCheckBox->isChecked();
    // The choices are saved only on this path; cancelling leaves the previous ones in the file.
    const QString stateFile = getStateSettingFilePath();
    // Stored as text, the form that the constructor converts back into the enum.
    UserDefaults::setVariant(stateFile, kStateGroup, kLastLangKey, AcapellaConvert::fromEnum(lang));
    UserDefaults::setVariant(stateFile, kStateGroup, kApplyPitchKey, applyPitch ? 1 : 0);
    // Emitted before accept(), so directly connected receivers run while the dialog is still open.
    // The shared pointer lets a receiver keep the pattern after the dialog is gone.
    emit vocalTranscriptAccepted(m_src, clipPos, clipDur, m_backendVersion, lang, applyPitch);
    accept();
}
