/*
 * Builds one tab from nested frames and layouts, then keeps its look in step with three flags:
 * checked, hovering and watchable. The name, the watch state and the changed dot have no fields of
 * their own; they are read back from the label, the eye button and the dot. Clicks, hover events
 * and setters change a flag or widget first, emit a signal if a value really changed, and then run
 * one of the two refresh methods. setupUi has to run before any of them, since they use the child
 * widgets without checking for null.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Tab/FacePTabControl.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"

namespace {

// The selectors match object names, so these ids must stay equal to the names setupUi gives the
// frame and the label; after a rename on one side the style would silently stop applying.
const char *const kMainChecked = "#FacePTabMainWidget{background-color:rgba(41, 44, 50, 1);"
                                 "border-bottom-left-radius:4px;border-bottom-right-radius:4px;}";
const char *const kMainHovered = "#FacePTabMainWidget{background-color:rgba(41, 44, 50, 0.3);"
                                 "border-bottom-left-radius:4px;border-bottom-right-radius:4px;}";
const char *const kMainPlain = "#FacePTabMainWidget{background-color:transparent;}";
const char *const kNameBright
    = "#nameLabel{font-weight: 400;font-size: 11px;line-height: 13px;color:#FFFFFF;}";
const char *const kNameDim = "#nameLabel{font-weight: 400;font-size: 11px;line-height: 13px;"
                             "color:rgba(255, 255, 255, 0.5);}";

QFrame *plainFrame(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Passing the owner to the constructor installs the layout on that widget, which then owns it.
// Margins and spacing are zeroed because the style's defaults would eat into a tab only 32 pixels
// high.
template <typename Layout>
Layout *bareLayout(const QString &name, QWidget *owner)
{
    auto *layout = new Layout(owner);
    layout->setObjectName(name);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Spacers only share out room; they ask for none, so the tab keeps its narrow minimum.
QSpacerItem *hSpacer()
{
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}
QSpacerItem *vSpacer(int height = 0)
{
    return new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

} // namespace

FacePTabControl::FacePTabControl(QWidget *parent)
    : FacePTabControl(QString(), false, parent)
{ }

FacePTabControl::FacePTabControl(const QString &name, bool watchable, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    // Goes before the setters below, which write to the label and the eye that it creates.
    setupUi();
    setParameterName(name);
    setWatchable(watchable);
    // Only user clicks come through here: clicked is not emitted by QPushButton::setChecked, which
    // is why setWatching emits the signal itself.
    connect(m_eyesBtn, &QPushButton::clicked, this, &FacePTabControl::watchingStateToggled);
}

FacePTabControl::~FacePTabControl() = default;

void FacePTabControl::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FacePTabControl"));
    resize(84, 32);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizePolicy(policy);
    // Equal minimum and maximum heights pin the tab at 32 pixels, while the width may grow from
    // 84.
    setMinimumSize(84, 32);
    setMaximumHeight(32);
    setStyleSheet(QStringLiteral("QLabel{\nbackground-color:transparent;\nborder:none;\n}"));

    auto *horizontalLayout = bareLayout<QHBoxLayout>(QStringLiteral("horizontalLayout"), this);
    m_mainWidget = plainFrame(QStringLiteral("FacePTabMainWidget"), this);
    m_mainWidget->setStyleSheet(
        QStringLiteral("#FacePTabMainWidget{\nbackground-color: transparent;\n}"));
    horizontalLayout->addWidget(m_mainWidget);

    auto *verticalLayout = bareLayout<QVBoxLayout>(QStringLiteral("verticalLayout"), m_mainWidget);

    // Row 1: the changed dot, towards the right.
    QFrame *frame1 = plainFrame(QStringLiteral("FacePTabMainWidgetFrame1"), m_mainWidget);
    auto *verticalLayout3 = bareLayout<QVBoxLayout>(QStringLiteral("verticalLayout_3"), frame1);
    verticalLayout3->addItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
    QFrame *frame5 = plainFrame(QStringLiteral("FacePTabMainWidgetFrame5"), frame1);
    auto *horizontalLayout4 = bareLayout<QHBoxLayout>(QStringLiteral("horizontalLayout_4"), frame5);
    horizontalLayout4->addItem(hSpacer());
    m_changedLabel = new QLabel(frame5);
    m_changedLabel->setObjectName(QStringLiteral("changedLabel"));
    m_changedLabel->setFixedSize(4, 4);
    m_changedLabel->setAlignment(Qt::AlignCenter);
    m_changedLabel->setStyleSheet(QStringLiteral(
        "#changedLabel{\nimage: "
        "url(:/res/Feature/Create/Assemble/PatternEdit/Sing/FaceP/changed_indicator.svg);\n}"));
    horizontalLayout4->addWidget(m_changedLabel);
    horizontalLayout4->addItem(hSpacer());
    // The shares 16, 1 and 3 put the dot at about four fifths of the width. In an 84-pixel tab a
    // share is 4.2 pixels, so the 4-pixel dot starts near x = 67.
    horizontalLayout4->setStretch(0, 16);
    horizontalLayout4->setStretch(1, 1);
    horizontalLayout4->setStretch(2, 3);
    verticalLayout3->addWidget(frame5);
    verticalLayout3->addItem(vSpacer(18));
    verticalLayout3->setStretch(0, 1);
    verticalLayout3->setStretch(1, 1);
    verticalLayout3->setStretch(2, 1);

    // Row 2: the eye, then the name.
    QFrame *frame2 = plainFrame(QStringLiteral("FacePTabMainWidgetFrame2"), m_mainWidget);
    // Gives the name its dim look until a refresh sets a style sheet on the label itself. A tab
    // that is not watchable gets no such refresh during construction.
    frame2->setStyleSheet(QStringLiteral("#nameLabel{\nfont-weight: 400;\nfont-size: 11px;\n"
                                         "line-height: 13px;\ncolor:rgba(255, 255, 255, 0.5);\n}"));
    auto *horizontalLayout2 = bareLayout<QHBoxLayout>(QStringLiteral("horizontalLayout_2"), frame2);
    QFrame *frame3 = plainFrame(QStringLiteral("FacePTabMainWidgetFrame3"), frame2);
    frame3->setStyleSheet(
        QStringLiteral("#eyesBtn{\nborder:none;\nbackground-color:transparent;\n}"));
    auto *horizontalLayout3 = bareLayout<QHBoxLayout>(QStringLiteral("horizontalLayout_3"), frame3);
    horizontalLayout3->addItem(hSpacer());
    QFrame *eyesFrame = plainFrame(QStringLiteral("eyesFrame"), frame3);
    // The frame keeps its 16 x 16 place even while the eye inside is hidden, so the name does not
    // shift when the eye appears on hover.
    eyesFrame->setFixedSize(16, 16);
    auto *verticalLayout4 = bareLayout<QVBoxLayout>(QStringLiteral("verticalLayout_4"), eyesFrame);
    m_eyesBtn = new QPushButton(eyesFrame);
    m_eyesBtn->setObjectName(QStringLiteral("eyesBtn"));
    m_eyesBtn->setCheckable(true);
    m_eyesBtn->setFixedSize(16, 16);
    m_eyesBtn->setStyleSheet(
        QStringLiteral("#eyesBtn{\nimage: "
                       "url(:/res/Feature/Create/Assemble/PatternEdit/Sing/FaceP/"
                       "watching_indicator_inactive.svg);\nimage-position: center;\n"
                       "background-repeat: no-repeat;\n}\n"
                       "#eyesBtn:checked{\nimage: "
                       "url(:/res/Feature/Create/Assemble/PatternEdit/Sing/FaceP/"
                       "watching_indicator_active.svg);\n}"));
    verticalLayout4->addWidget(m_eyesBtn);
    horizontalLayout3->addWidget(eyesFrame);
    horizontalLayout3->addItem(hSpacer());
    horizontalLayout3->setStretch(0, 1);
    horizontalLayout3->setStretch(1, 1);
    horizontalLayout3->setStretch(2, 1);
    horizontalLayout2->addWidget(frame3);
    m_nameLabel = new QLabel(frame2);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFixedHeight(16);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    // Lasts only until the constructor calls setParameterName, which replaces it even with an
    // empty name.
    m_nameLabel->setText(tr("呼吸"));
    horizontalLayout2->addWidget(m_nameLabel);
    horizontalLayout2->addItem(hSpacer());
    horizontalLayout2->setStretch(0, 1);
    horizontalLayout2->setStretch(1, 1);
    horizontalLayout2->setStretch(2, 1);

    // Row 3: empty, keeps the name centred in the tab.
    QFrame *frame4 = plainFrame(QStringLiteral("FacePTabMainWidgetFrame4"), m_mainWidget);
    auto *verticalLayout2 = bareLayout<QVBoxLayout>(QStringLiteral("verticalLayout_2"), frame4);
    verticalLayout2->addItem(vSpacer());

    verticalLayout->addWidget(frame1, 1);
    verticalLayout->addWidget(frame2, 1);
    verticalLayout->addWidget(frame4, 1);

    // An explicit hide also sets the flag that isChanged reads, so a new tab reports itself as
    // unchanged.
    m_changedLabel->hide();
    m_eyesBtn->hide();
}

// The label's text is the only store of the name. FacePTabsArea turns it back into a category, so
// changing the text also changes which parameter the tab stands for.
QString FacePTabControl::parameterName() const
{
    return m_nameLabel->text();
}

bool FacePTabControl::isWatching() const
{
    return m_eyesBtn->isChecked();
}

// The dot may sit in a row that is not shown yet, so ask for its own flag.
bool FacePTabControl::isChanged() const
{
    return !m_changedLabel->isHidden();
}

void FacePTabControl::setHovering(bool hovering)
{
    m_hovering = hovering;
    refreshHoverStateUI();
}

void FacePTabControl::setParameterName(const QString &text)
{
    m_nameLabel->setText(text);
}

// Showing is left to the refresh, because a watchable tab displays its eye only while hovered or
// watched.
void FacePTabControl::setWatchable(bool value)
{
    m_watchable = value;
    if (!value)
        m_eyesBtn->hide();
    else
        refreshHoverStateUI();
}

void FacePTabControl::setChecked(bool value)
{
    if (value != m_checked) {
        // Stored before the signal goes out, so that a listener asking isChecked gets the new
        // value. FacePTabsArea relies on this when it looks for the current parameter inside its
        // handlers.
        m_checked = value;
        emit toggled(value);
    }
    refreshCheckStateUI();
}

void FacePTabControl::setWatching(bool value)
{
    if (!m_watchable)
        return;
    if (m_eyesBtn->isChecked() != value) {
        // The button is switched before the signal, because FacePTabsArea searches the tabs for
        // the one being watched while handling it. Setting the same value again emits nothing,
        // which also ends the round of calls when the area switches off the other tabs.
        m_eyesBtn->setChecked(value);
        emit watchingStateToggled(value);
    }
    refreshHoverStateUI();
}

void FacePTabControl::setChanged(bool value)
{
    m_changedLabel->setVisible(value);
}

bool FacePTabControl::event(QEvent *event)
{
    // Hover events are delivered because the constructor sets WA_Hover. They cover the child
    // widgets too, so moving from the name to the eye does not count as leaving the tab.
    switch (event->type()) {
    case QEvent::HoverEnter:
        setHovering(true);
        return true;
    case QEvent::HoverLeave:
        setHovering(false);
        return true;
    default:
        return QWidget::event(event);
    }
}

void FacePTabControl::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A tab that is already checked emits nothing here, so clicking the current tab again causes
    // no parameter change.
    if (!m_checked) {
        m_checked = true;
        emit toggled(true);
    }
    refreshCheckStateUI();
}

void FacePTabControl::refreshCheckStateUI()
{
    QStyleHelper::setStyleSheet(
        m_mainWidget, QString::fromLatin1(m_checked ? kMainChecked : kMainPlain));
    QStyleHelper::setStyleSheet(
        m_nameLabel, QString::fromLatin1(m_checked ? kNameBright : kNameDim));
}

void FacePTabControl::refreshHoverStateUI()
{
    // The checked look outranks hovering, so for a checked tab only the eye below reacts to the
    // pointer.
    if (!m_checked) {
        QStyleHelper::setStyleSheet(
            m_mainWidget, QString::fromLatin1(m_hovering ? kMainHovered : kMainPlain));
        QStyleHelper::setStyleSheet(
            m_nameLabel, QString::fromLatin1(m_hovering ? kNameBright : kNameDim));
    }
    // A watched tab keeps its eye visible after the pointer leaves; an unwatched one loses it.
    // Tabs that are not watchable are skipped, which leaves the eye as setWatchable hid it.
    if (m_watchable)
        m_eyesBtn->setVisible(m_hovering || m_eyesBtn->isChecked());
}
