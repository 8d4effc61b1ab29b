/*
 * Asks how two Double tracks should be made from each given singing track: how similar they are,
 * and whether drawn pitch and VoiceMix are affected. The constructor builds the widgets with
 * default answers, loads the answers saved last time over them, then blocks confirming if the
 * track limit would be exceeded. Confirming saves the answers, emits confirm() and closes the
 * dialog as accepted; cancelling closes it and saves nothing. An installed answerer can take the
 * place of the modal loop in exec().
 */
#include "Feature/Create/Assemble/Track/DoubleDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <optional>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/DoubleSimilarityControl.h"

namespace {

// Inclusive: a project may end up with exactly this many singing tracks.
constexpr int kSingTrackLimit = 20;
const QSize kInitialSize(388, 523);
// The width is also the one applyDevicePixelRatio() fixes the dialog to.
const QSize kMinimumSize(388, 482);
const QSize kButtonMinimumSize(116, 32);

// A macro because the path is joined to the neighbouring string literals of the style sheet at
// compile time, which a constant cannot do.
#define QOV_CHECKBOX_RES ":/res/Base/UIKit/Common/Checkbox/"

// The selectors match the object names set in buildForm(). Renaming a widget there drops its rules
// without any error.
const char *const kStyleSheet
    = "#contentFrame{border-radius:10px;background-color:#292C32;border:1px solid #343740;}"
      "#topWidget{background-color:#343740;border-top-left-radius:8px;"
      "border-top-right-radius:8px;}"
      "#titleLabel{font-weight:700;font-size:13px;color:#FFFFFF;}"
      "#hintLabel{font-size:13px;color:rgba(255,255,255,128);}"
      "#warningLabel{font-size:13px;color:rgb(235,87,87);}"
      "#confirmLabel{font-size:13px;color:#FFFFFF;}"
      "#similarityWidget{border:1px solid #343740;border-radius:2px;}"
      "#optionsWidget{border:1px solid #343740;border-radius:2px;}"
      "QCheckBox{color:#FFFFFF;font-size:13px;}"
      "QCheckBox::indicator{width:14px;height:14px;}"
      "QCheckBox::indicator:checked{image:url(" QOV_CHECKBOX_RES "checked.svg);}"
      "QCheckBox::indicator:unchecked{image:url(" QOV_CHECKBOX_RES "unchecked.svg);}"
      "#affectVoiceMixCheckBox:disabled{color:rgba(255,255,255,76);}"
      "#affectVoiceMixCheckBox::indicator:disabled{image:url(" QOV_CHECKBOX_RES "disabled.svg);}";

// Constructing the layout with an owner installs it on that widget. A negative spacing keeps the
// style's default, while 0 is a real value that makes the items touch.
template <typename Layout>
Layout *makeLayout(QWidget *owner, const QMargins &margins, int spacing = -1)
{
    auto *layout = new Layout(owner);
    layout->setContentsMargins(margins);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

QLabel *makeLabel(const QString &name, QWidget *parent, bool wordWrap)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wordWrap);
    return label;
}

// A stored int counts only when present and a number; anything else leaves the default.
std::optional<int> storedInt(const QVariant &stored)
{
    // Stays false for a null value, so a missing key and a text such as "abc" both give nullopt,
    // while a stored "0" gives a valid 0.
    bool ok = false;
    const int value = stored.isNull() ? 0 : stored.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Any number but 0 checks the box. Without a usable number the box keeps the state buildForm()
// gave it.
void applyStoredFlag(QCheckBox *box, const QVariant &stored)
{
    if (const std::optional<int> flag = storedInt(stored))
        box->setChecked(*flag != 0);
}

// One function shared by all dialogs, created on first use, so it does not depend on the order in
// which static objects are initialised. It starts empty, which means exec() behaves normally.
DoubleDialog::Answerer &testAnswerer()
{
    static DoubleDialog::Answerer instance;
    return instance;
}

} // namespace

// The dialog's widgets under the object names its style sheet addresses.
struct DoubleDialog::Form
{
    // Plain pointers without ownership: the widgets belong to their Qt parents below the dialog,
    // and destroying the form deletes none of them.
    QFrame *rootFrame = nullptr;
    QFrame *contentFrame = nullptr;
    MovableWidgetHelper *topWidget = nullptr;
    QWidget *centerWidget = nullptr;
    QLabel *imageLabel = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *hintLabel = nullptr;
    QLabel *warningLabel = nullptr;
    QWidget *similarityWidget = nullptr;
    QLabel *confirmLabel = nullptr;
    QWidget *similarityFrame = nullptr;
    DoubleSimilarityControl *similarityControl = nullptr;
    QWidget *optionsWidget = nullptr;
    QCheckBox *affectPitchCheckBox = nullptr;
    QCheckBox *affectVoiceMixCheckBox = nullptr;
    QWidget *buttonBox = nullptr;
    CommonButton *cancelBtn = nullptr;
    CommonButton *confirmBtn = nullptr;
};

DoubleDialog::DoubleDialog(const QList<std::shared_ptr<SingTrack>> &tracks, QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(std::make_unique<Form>())
{
    // Must come first, since everything below reaches through the form's pointers.
    buildForm();
    // The dialog deletes itself once closed, so it has to be created with new, and a caller should
    // not use it after exec() without a guard.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    // Lets the area outside the rounded corners of contentFrame show what lies behind the window
    // instead of a filled rectangle.
    setAttribute(Qt::WA_TranslucentBackground);

    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this,
        [this] { applyDevicePixelRatio(); });

    // A frameless window has no system title bar to drag, so the strip at the top moves it.
    m_ui->topWidget->connectMoveSignalWith(this);
    m_ui->cancelBtn->setStyle(CommonButton::Secondary);
    m_ui->confirmBtn->setStyle(CommonButton::Primary);

    loadState();
    checkTrackLimit(tracks);

    // Confirming goes through onConfirmClicked(), which saves and emits before it accepts;
    // cancelling has nothing to save and rejects directly.
    connect(m_ui->confirmBtn, &QPushButton::clicked, this, &DoubleDialog::onConfirmClicked);
    connect(m_ui->cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Tied to the outcome of the dialog and not to the cancel button, so a rejection that comes
    // another way, such as reject() called from code, is reported too.
    connect(this, &QDialog::rejected, this, [] {
        AnalyticsPlugin::event(QStringLiteral("DoublePanelClose"),
            {{QStringLiteral("close_reason"), QStringLiteral("Cancel")}});
    });
    connect(this, &QDialog::accepted, this, [] {
        AnalyticsPlugin::event(QStringLiteral("DoublePanelClose"),
            {{QStringLiteral("close_reason"), QStringLiteral("Double")}});
    });
}

// Defaulted here and not in the class, because unique_ptr can delete a Form only where that type
// is complete.
DoubleDialog::~DoubleDialog() = default;

// Gives UserDefaults/double_ini below the engineer folder. The folder is ensured on every call,
// for reading as well as writing; the file itself is not created here.
QString DoubleDialog::getStateSettingFilePath()
{
    const QString folder = PathHelper::appendComponent(
        FileManager::getEngineerFolderPath(), QStringLiteral("UserDefaults"));
    FileManager::makeSureFolderExists(folder);
    return PathHelper::appendComponent(folder, QStringLiteral("double_ini"));
}

int DoubleDialog::exec()
{
    // A copy, so that the running function stays alive even if it calls setAnswerer() itself.
    const Answerer answer = testAnswerer();
    if (!answer)
        return NavigatorDialog::exec();
    // The answerer may delete the dialog outright; the guard then turns null and the call counts
    // as rejected.
    QPointer<DoubleDialog> self(this);
    // show() does not block, so the answerer works on a visible dialog and has to accept or reject
    // it itself. If it leaves the dialog open, the result is still the initial 0, which equals
    // Rejected.
    show();
    answer(this);
    // A close has only queued the deletion, so the result is still there to read.
    return self ? self->result() : int(QDialog::Rejected);
}

// An empty function brings back the normal modal exec().
void DoubleDialog::setAnswerer(Answerer answerer)
{
    testAnswerer() = std::move(answerer);
}

// Stacks three parts in contentFrame: the drag strip, the centre column and the button row. It
// leaves both boxes checked and the warning shown; loadState() and checkTrackLimit() adjust that
// afterwards, so they must run later.
void DoubleDialog::buildForm()
{
    Form &ui = *m_ui;
    setObjectName(QStringLiteral("DoubleDialog"));
    resize(kInitialSize);
    setMinimumSize(kMinimumSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    auto *dialogLayout = makeLayout<QVBoxLayout>(this, QMargins());

    ui.rootFrame = new QFrame(this);
    ui.rootFrame->setObjectName(QStringLiteral("rootFrame"));
    dialogLayout->addWidget(ui.rootFrame);
    auto *rootLayout = makeLayout<QVBoxLayout>(ui.rootFrame, QMargins());

    ui.contentFrame = new QFrame(ui.rootFrame);
    ui.contentFrame->setObjectName(QStringLiteral("contentFrame"));
    rootLayout->addWidget(ui.contentFrame);
    auto *contentLayout = makeLayout<QVBoxLayout>(ui.contentFrame, QMargins(), 0);

    ui.topWidget = new MovableWidgetHelper(ui.contentFrame);
    ui.topWidget->setObjectName(QStringLiteral("topWidget"));
    ui.topWidget->setFixedHeight(32);
    contentLayout->addWidget(ui.topWidget);

    ui.centerWidget = new QWidget(ui.contentFrame);
    ui.centerWidget->setObjectName(QStringLiteral("centerWidget"));
    contentLayout->addWidget(ui.centerWidget);
    auto *centerLayout = makeLayout<QVBoxLayout>(ui.centerWidget, QMargins(46, 24, 46, 24), 10);
    // This spacer and its twin at the end of the column share spare height equally, which keeps
    // the content centred whether or not the warning is shown.
    centerLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    ui.imageLabel = makeLabel(QStringLiteral("imageLabel"), ui.centerWidget, false);
    ui.imageLabel->setMaximumSize(100, 100);
    ui.imageLabel->setPixmap(
        QPixmap(QStringLiteral(":/res/Feature/Create/Assemble/TrackView/double.png")));
    // Fits the picture to the label, so one larger than the 100 by 100 maximum is shrunk and not
    // cropped.
    ui.imageLabel->setScaledContents(true);
    ui.imageLabel->setMargin(0);
    centerLayout->addWidget(ui.imageLabel, 0, Qt::AlignHCenter);

    ui.titleLabel = makeLabel(QStringLiteral("titleLabel"), ui.centerWidget, false);
    ui.titleLabel->setMinimumHeight(16);
    // The context and the source text, markup included, are together the key of a translation;
    // changing either one loses the translations made for it.
    ui.titleLabel->setText(QCoreApplication::translate(
        "DoubleDialog", "<html><head/><body><p>Double</p></body></html>"));
    centerLayout->addWidget(ui.titleLabel);

    ui.hintLabel = makeLabel(QStringLiteral("hintLabel"), ui.centerWidget, true);
    ui.hintLabel->setText(QCoreApplication::translate("DoubleDialog",
        "<html><head/><body><p>以此轨道为基础，在下方创建两个Double轨。</p></body></html>"));
    centerLayout->addWidget(ui.hintLabel);

    ui.warningLabel = makeLabel(QStringLiteral("warningLabel"), ui.centerWidget, true);
    ui.warningLabel->setText(QCoreApplication::translate(
        "DoubleDialog", "<html><head/><body><p>*歌手轨道数量达到上限</p></body></html>"));
    centerLayout->addWidget(ui.warningLabel);

    ui.similarityWidget = new QWidget(ui.centerWidget);
    ui.similarityWidget->setObjectName(QStringLiteral("similarityWidget"));
    // A plain widget paints its style-sheet border only with a styled background.
    ui.similarityWidget->setAttribute(Qt::WA_StyledBackground);
    centerLayout->addWidget(ui.similarityWidget);
    auto *similarityLayout
        = makeLayout<QVBoxLayout>(ui.similarityWidget, QMargins(8, 14, 8, 14), 8);
    ui.confirmLabel = makeLabel(QStringLiteral("confirmLabel"), ui.similarityWidget, true);
    ui.confirmLabel->setMinimumHeight(16);
    ui.confirmLabel->setText(QCoreApplication::translate("DoubleDialog", "与原唱的相似度"));
    similarityLayout->addWidget(ui.confirmLabel);
    ui.similarityFrame = new QWidget(ui.similarityWidget);
    ui.similarityFrame->setObjectName(QStringLiteral("similarityFrame"));
    ui.similarityFrame->setMinimumSize(100, 34);
    ui.similarityFrame->setMaximumHeight(34);
    similarityLayout->addWidget(ui.similarityFrame);
    // The wide side margins keep the control narrow: at a width of 388, 92 go to the centre
    // column's margins, 16 to the similarity box's and 172 to these, which leaves at most 108
    // pixels.
    auto *frameLayout = makeLayout<QVBoxLayout>(ui.similarityFrame, QMargins(86, 0, 86, 0));
    ui.similarityControl = new DoubleSimilarityControl(ui.similarityFrame);
    ui.similarityControl->setObjectName(QStringLiteral("similarityControl"));
    frameLayout->addWidget(ui.similarityControl);

    ui.optionsWidget = new QWidget(ui.centerWidget);
    ui.optionsWidget->setObjectName(QStringLiteral("optionsWidget"));
    ui.optionsWidget->setAttribute(Qt::WA_StyledBackground);
    ui.optionsWidget->setMinimumSize(288, 44);
    centerLayout->addWidget(ui.optionsWidget);
    auto *optionsLayout = makeLayout<QVBoxLayout>(ui.optionsWidget, QMargins(8, 14, 8, 14), 14);
    ui.affectPitchCheckBox = new QCheckBox(
        QCoreApplication::translate("DoubleDialog", "影响已绘制的Pitch"), ui.optionsWidget);
    ui.affectPitchCheckBox->setObjectName(QStringLiteral("affectPitchCheckBox"));
    // The default for a first use; a stored 0 unchecks it in loadState().
    ui.affectPitchCheckBox->setChecked(true);
    optionsLayout->addWidget(ui.affectPitchCheckBox);
    ui.affectVoiceMixCheckBox = new QCheckBox(
        QCoreApplication::translate("DoubleDialog", "影响VoiceMix"), ui.optionsWidget);
    ui.affectVoiceMixCheckBox->setObjectName(QStringLiteral("affectVoiceMixCheckBox"));
    ui.affectVoiceMixCheckBox->setChecked(true);
    optionsLayout->addWidget(ui.affectVoiceMixCheckBox);

    centerLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    ui.buttonBox = new QWidget(ui.contentFrame);
    ui.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    contentLayout->addWidget(ui.buttonBox);
    auto *buttonLayout = makeLayout<QHBoxLayout>(ui.buttonBox, QMargins(8, 0, 8, 8));
    // Named before their title and style: the kit's style sheet selects by object name.
    ui.cancelBtn = new CommonButton(ui.buttonBox);
    ui.cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    ui.cancelBtn->setFlat(true);
    ui.cancelBtn->setMinimumSize(kButtonMinimumSize);
    ui.cancelBtn->setTitle(QCoreApplication::translate("DoubleDialog", "取消"));
    buttonLayout->addWidget(ui.cancelBtn);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.confirmBtn = new CommonButton(ui.buttonBox);
    ui.confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    ui.confirmBtn->setFlat(true);
    ui.confirmBtn->setMinimumSize(kButtonMinimumSize);
    ui.confirmBtn->setTitle(QCoreApplication::translate("DoubleDialog", "创建Double"));
    buttonLayout->addWidget(ui.confirmBtn);
}

// Renews the cursor for the current ratio and fits the window to its content. Since setFixedSize()
// sets minimum and maximum alike, the minimum width stays 388 and repeated calls agree, but the
// initial minimum height of 482 no longer holds.
void DoubleDialog::applyDevicePixelRatio()
{
    setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    const int width = minimumWidth();
    // The wrapping labels make the needed height depend on the width, so the layout is asked for
    // that width first. The size hint serves when the layout has no such dependence or gives no
    // positive height.
    QLayout *form = layout();
    int height = form && form->hasHeightForWidth() ? form->heightForWidth(width) : -1;
    if (height <= 0)
        height = sizeHint().height();
    setFixedSize(width, height);
}

// Each answer is restored on its own, so one missing or unreadable value leaves the other two
// unaffected.
void DoubleDialog::loadState()
{
    const QString path = getStateSettingFilePath();
    if (const std::optional<int> stored
        = storedInt(UserDefaults::getVariant(path, kStateGroup, kSimilarityKey))) {
        const int percent = *stored;
        // A hand-edited value outside the range would be shown and handed on as it stands.
        const int clamped = std::clamp(
            percent, DoubleSimilarityControl::kMinimum, DoubleSimilarityControl::kMaximum);
        if (clamped != percent)
            QOV_LOG_WARN << "stored Double similarity" << percent << "taken as" << clamped;
        m_ui->similarityControl->setValue(clamped);
        m_ui->similarityControl->updateText();
    }
    applyStoredFlag(
        m_ui->affectPitchCheckBox, UserDefaults::getVariant(path, kStateGroup, kAffectPitchKey));
    applyStoredFlag(m_ui->affectVoiceMixCheckBox,
        UserDefaults::getVariant(path, kStateGroup, kAffectVoiceMixKey));
}

// Each given track adds two. With 16 singing tracks in the project and 2 given, 2 * 2 + 16 = 20
// still passes; with 17 the sum is 21 and confirming is disabled. Without a project only the new
// tracks count.
void DoubleDialog::checkTrackLimit(const QList<std::shared_ptr<SingTrack>> &tracks)
{
    const Project *project = Project::instance();
    const qsizetype after = 2 * tracks.size() + (project ? project->getSingTrackCount() : 0);
    if (after <= kSingTrackLimit) {
        // The label is visible as built, so only the passing case has to touch it; the other one
        // leaves it shown.
        m_ui->warningLabel->hide();
        return;
    }
    m_ui->confirmBtn->setEnabled(false);
}

void DoubleDialog::onConfirmClicked()
{
    // Receivers of confirm() run before the dialog closes, so another click could arrive in
    // between. The flag is never reset here, and confirm() goes out at most once per dialog.
    if (m_confirmed)
        return;
    m_confirmed = true;
    const int percent = m_ui->similarityControl->value();
    const bool affectPitch = m_ui->affectPitchCheckBox->isChecked();
    const bool affectVoiceMix = m_ui->affectVoiceMixCheckBox->isChecked();
    const QString path = getStateSettingFilePath();
    // Saved before the signal, so the answers are kept whatever its receivers do. The flags are
    // written as 1 or 0, the numbers that applyStoredFlag() reads back.
    UserDefaults::setVariant(path, kStateGroup, kSimilarityKey, percent);
    UserDefaults::setVariant(path, kStateGroup, kAffectPitchKey, affectPitch ? 1 : 0);
    UserDefaults::setVariant(path, kStateGroup, kAffectVoiceMixKey, affectVoiceMix ? 1 : 0);
    // Receivers get a fraction: 85 percent becomes 0.85. The divisor has to be a floating-point
    // number, as an integer division would give 0 for every value below 100.
    emit confirm(percent / 100.0, affectPitch, affectVoiceMix);
    // Comes last because it closes the dialog, which queues its deletion, and emits accepted,
    // which sends the analytics event.
    accept();
}
