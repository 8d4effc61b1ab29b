/*
 * Shows a single button that passes its press on as autoAddBreathAsked, and holds the static
 * routine that fits breaths into a pattern. The widget keeps no editor state, so the routine takes
 * it as an argument. autoAddBreath walks the notes in start order, measures the room before each
 * in time rather than ticks, and pushes the lengths it set as one command.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/FacePBreathToolArea.h"

#include <QBoxLayout>
#include <QFrame>
#include <QList>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/ColorButton/ColorButton.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

// Tick times are differences of converted ticks: a gap meant to equal a limit may come out
// a hair above or below it.
constexpr double kTimeEpsilon = 1e-9;
// A breath start converted back to ticks may land a hair before a whole tick.
constexpr double kTickEpsilon = 1e-6;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

} // namespace

FacePBreathToolArea::FacePBreathToolArea(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FacePBreathToolArea"));
    resize(69, 95);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setStyleSheet(QStringLiteral("#frame {\n\tbackground: #292C32;\n\tborder-radius: 0;\n}"));
    auto *verticalLayout2 = new QVBoxLayout(m_frame);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setContentsMargins(11, 8, 11, 8);
    verticalLayout2->setSpacing(0);
    verticalLayout->addWidget(m_frame);

    // Outside the layout, over the frame: resizeEvent places it.
    m_button = new ColorButton(this);
    // The style is edited as a local value, so the new colours take effect only through setStyle
    // below.
    ColorButtonStyle style = m_button->style();
    const QColor back(0x1A, 0x1B, 0x1F);
    style.setBackNormalColor(withAlpha(back, 127));
    style.setBackHoverColor(withAlpha(back, 127));
    style.setBackPressedColor(withAlpha(back, 76));
    style.setTextNormalColor(withAlpha(Qt::white, 127));
    style.setTextPressedColor(withAlpha(Qt::white, 127));
    style.setTextHoverColor(QColor(Qt::white));
    style.setColorChangeTime(0);
    m_button->setStyle(style);
    m_button->setText(tr("自动\n添加\n呼吸"));
    m_button->raise();

    connect(m_button, &Button::mousePress, this, &FacePBreathToolArea::autoAddBreathAsked);
}

FacePBreathToolArea::~FacePBreathToolArea() = default;

void FacePBreathToolArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Leaves 12 px on the left and right and 8 px above and below: at 69 x 95 the button is 45 x
    // 79.
    m_button->setGeometry(12, 8, width() - 24, height() - 16);
}

bool FacePBreathToolArea::autoAddBreath(SingPatternEditState *state)
{
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern) {
        QOV_LOG_WARN << "err: nullptr. Failed to get SINGPATTERNPTR.";
        return false;
    }
    const Project *tempo = Project::instance();
    const double minTime = SingPatternEditUtils::SVSClientConfigs::breathMinTime();
    const double defaultTime = SingPatternEditUtils::SVSClientConfigs::breathDefaultTime();
    const double minGap = SingPatternEditUtils::SVSClientConfigs::breathMinGap();
    // Note positions are relative to the pattern, so this is added before each conversion to time.
    const int patternPos = pattern->pos();

    SingPattern::NoteList notes = pattern->notes();
    // Null entries go first because the sort dereferences its arguments. The sort is stable, so
    // notes with the same start keep their list order.
    notes.removeAll(nullptr);
    std::stable_sort(notes.begin(), notes.end(),
        [](const std::shared_ptr<SingNote> &a, const std::shared_ptr<SingNote> &b) {
            return a->pos() < b->pos();
        });

    // Starting one gap before the pattern lets a breath begin at the pattern's start, not before.
    double lastBreathEnd = tempo->pos2Time(patternPos) - (notes.isEmpty() ? 0.0 : minGap);
    QList<FacePBreathCommand::BrChangeInfo> changes;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const std::shared_ptr<SingNote> &note = notes.at(i);
        const double noteStart = tempo->pos2Time(patternPos + note->pos());
        // An existing breath is left as it is, but it still counts for the distance to the next
        // one.
        if (note->brLen() > 0) {
            lastBreathEnd = noteStart;
            continue;
        }
        // The first note has no predecessor, so its gap counts from time 0; the start value of
        // lastBreathEnd is what keeps its breath inside the pattern.
        const double previousEnd = i == 0 ? 0.0 : tempo->pos2Time(patternPos + notes.at(i - 1)->endPos());
        const double consonantStart = tempo->pos2Time(patternPos + note->cPos());
        const double gap = consonantStart - previousEnd;
        // The gap must exceed the minimum, so one equal to it within rounding is skipped, as is a
        // negative gap from overlapping notes.
        if (gap <= minTime + kTimeEpsilon)
            continue;
        // The breath ends where the consonant starts and takes the default time or the whole gap,
        // whichever is shorter. With a default of 0.4, a gap of 1.0 gives 0.4 and a gap of 0.3
        // gives 0.3.
        const double breathStart = consonantStart - std::min(defaultTime, gap);
        if (breathStart - lastBreathEnd < minGap - kTimeEpsilon)
            continue;
        // The stored length runs from the note's start back to the breath's start, so it includes
        // the consonant. Converting the start itself to ticks respects the tempo at that place.
        const double length = (patternPos + note->pos()) - tempo->time2Pos(breathStart);
        // Rounding down keeps the breath from starting early: 119.6 becomes 119, while 119.9999999
        // counts as 120.
        const int newLength = int(std::floor(length + kTickEpsilon));
        if (newLength <= 0)
            continue;
        // The old length has to be recorded before setBrLen overwrites it.
        changes.append(FacePBreathCommand::BrChangeInfo(note, note->brLen(), newLength));
        note->setBrLen(newLength);
        lastBreathEnd = noteStart;
    }
    // Without a change there is no command, so the user gets no empty undo step.
    if (changes.isEmpty())
        return false;
    state->undoStack()->push(new FacePBreathCommand(state, changes));
    return true;
}
