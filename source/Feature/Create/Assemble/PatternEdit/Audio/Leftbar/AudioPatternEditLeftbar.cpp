/*
 * Lays out the left column, paints its background and decides when the action widget is visible.
 * The form is built with empty placeholder widgets, which the constructor then exchanges for the
 * gain slider and the action widget; both get the same state object. Visibility depends on edit
 * mode, target pattern and load result, and is worked out anew on a selection change, on a
 * finished audio load and once at the end of construction.
 */
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioPatternEditLeftbar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>
#include <QSpacerItem>

#include "Base/Core/QWidget/QWidgetHelper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioLeftbarFormHelper.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/AudioPatternEditActionWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/Leftbar/Controls/Gain/AudioEditGainSlider.h"

// The two layouts are kept besides the widgets because the constructor needs mainLayout to put the
// real controls in place.
struct AudioPatternEditLeftbar::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *frame = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    QWidget *gainSliderWidget = nullptr;
    QFrame *line = nullptr;
    QWidget *actionWidget = nullptr;

    void build(QWidget *widget);
};

namespace {
constexpr int kWidth = 180;
const QColor kBackground(0x29, 0x2C, 0x32);
const QColor kEdge(0x34, 0x37, 0x40);
} // namespace

void AudioPatternEditLeftbar::Form::build(QWidget *widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("AudioPatternEditLeftbar"));
    widget->resize(kWidth, 600);

    verticalLayout = AudioLeftbarFormHelper::makeTightColumn(widget, "verticalLayout");

    frame = new QFrame(widget);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(
        QStringLiteral("#frame {\n\tbackground-color: transparent;\n\tborder: none;\n}"));
    mainLayout = new QVBoxLayout(frame);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setContentsMargins(14, 24, 14, 24);

    // Placeholder that marks the slider's position above the separator.
    gainSliderWidget = new QWidget(frame);
    gainSliderWidget->setObjectName(QStringLiteral("gainSliderWidget"));
    mainLayout->addWidget(gainSliderWidget);

    line = AudioLeftbarFormHelper::makeSeparatorLine(frame);
    mainLayout->addWidget(line);

    actionWidget = new QWidget(frame);
    actionWidget->setObjectName(QStringLiteral("actionWidget"));
    actionWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The stretch factor of 1 gives the action area the spare height ahead of the items with
    // factor 0.
    mainLayout->addWidget(actionWidget, 1);

    mainLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    verticalLayout->addWidget(frame);
}

AudioPatternEditLeftbar::AudioPatternEditLeftbar(AudioPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Form)
    , m_state(state)
{
    m_ui->build(this);

    m_gainSlider = new AudioEditGainSlider(state, this);
    // Needs the placeholder and the layout that holds it, so build() must have run. After the
    // exchange, m_gainSlider is the pointer to use, not the form's.
    QWidgetHelper::replaceUiWidget(m_ui->gainSliderWidget, m_ui->mainLayout, m_gainSlider);
    m_actionWidget = new AudioPatternEditActionWidget(state, this);
    QWidgetHelper::replaceUiWidget(m_ui->actionWidget, m_ui->mainLayout, m_actionWidget);

    if (m_state)
        connect(m_state, &AudioPatternEditState::selectedPatternsChanged, this,
            &AudioPatternEditLeftbar::updateActionWidgetVisibility);
    // A pattern can be selected before its audio is loaded; without this signal the action widget
    // would stay hidden until the next selection change.
    if (RIRAudioGraphModel *model = RIRAudioGraphModel::instance())
        connect(model, &RIRAudioGraphModel::audioPatternLoadComplete, this,
            &AudioPatternEditLeftbar::updateActionWidgetVisibility);
    updateActionWidgetVisibility();
}

AudioPatternEditLeftbar::~AudioPatternEditLeftbar()
{
    // Deletes the struct; its widgets go with this widget as their parent.
    delete m_ui;
}

// Asks the layout for its height at the fixed width, because wrapped text makes height depend on
// width.
QSize AudioPatternEditLeftbar::sizeHint() const
{
    QLayout *l = layout();
    if (!l)
        return QWidget::sizeHint();
    int height = l->heightForWidth(kWidth);
    // A layout without height-for-width answers -1; its own height is then the one it needs.
    if (height < 0)
        height = l->sizeHint().height();
    return QSize(kWidth, height);
}

// Hidden is the default, and each condition has to hold to change it: a state, single mode, a
// target and a successful load. The checks run in that order, so a null target is never asked for
// its load result.
void AudioPatternEditLeftbar::updateActionWidgetVisibility()
{
    if (!m_actionWidget)
        return;
    bool visible = false;
    if (m_state && m_state->editMode() == AudioEditMode::Single) {
        const auto target = m_state->targetPattern();
        visible = target && target->loadSuccess();
    }
    m_actionWidget->setVisible(visible);
}

// Fills the column and draws a one-pixel edge along the top and right sides only.
void AudioPatternEditLeftbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(QPen(kEdge, 1));
    painter.setBrush(Qt::NoBrush);
    // Last visible pixel column: for a width of 180 it is 179, and a line at 180 would fall
    // outside.
    const int right = width() - 1;
    painter.drawLine(QPoint(0, 0), QPoint(right, 0));
    painter.drawLine(QPoint(right, 0), QPoint(right, height() - 1));
}
