/*
 * Turns mouse drags on the piano roll into live edits of note vibratos and, for the editing
 * gestures, into one undo step each. A gesture starts with enter, which keeps the notes and their
 * present vibrato in m_changes and the shown pattern in m_pattern. Drag positions then go through
 * mouse2coor into model values, and onDragMove writes the limited result straight into the notes.
 * pushUndoStack closes the gesture by reading the vibratos again and pushing the ones that differ.
 * The band selection shares the dragger and converters but only sets selection marks.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoOperations.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Vibrato.h"
#include "Component/Project/VibratoInfo.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditView.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

constexpr double kPixelsPerFrequency = 30.0;
constexpr double kPixelsPerPhase = 60.0;
constexpr float kMaxAmplitude = 4.0f;
constexpr float kMinFrequency = 3.0f;
constexpr float kMaxFrequency = 10.0f;

// Narrowed to single precision, then the upper limit, then the lower; none for a value
// that is not a number (a calculator without scale), so nothing is written then.
std::optional<float> limited(double value, float lower, float upper)
{
    // This test has to come first: std::min and std::max called in this argument order would both
    // hand a NaN back, and it would reach the note.
    if (std::isnan(value))
        return std::nullopt;
    float narrowed = static_cast<float>(value);
    // With limits 3 and 10, an input of 12.4 gives 10, 2.5 gives 3 and 7.2 passes through.
    narrowed = std::min(narrowed, upper);
    narrowed = std::max(narrowed, lower);
    return narrowed;
}

// Truncated toward zero; far values are held inside int so the conversion stays defined.
std::optional<long long> truncated(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    constexpr double kFar = double(INT_MAX);
    // 1000.9 becomes 1000 and -2.7 becomes -2.
    return static_cast<long long>(std::trunc(std::clamp(value, -kFar, kFar)));
}

// The start position for a vibrato meant to begin at the tick: never before the note.
void setStartAtTick(const std::shared_ptr<SingNote> &note, double tick)
{
    const std::optional<long long> start = truncated(tick);
    if (!start || !note->vibrato())
        return;
    // The start is stored relative to the note: tick 1000.9 on a note at 480 gives 520, while tick
    // 300 gives 0. The subtraction runs in long long, so a far tick and a note position of the
    // opposite sign cannot overflow before the cap to int.
    const long long relative = std::max(0LL, *start - note->pos());
    note->vibrato()->setStartPos(int(std::min<long long>(relative, INT_MAX)));
}

} // namespace

// ---- NotePitchVibratoOperation --------------------------------------------------------------

NotePitchVibratoOperation::NotePitchVibratoOperation(SingPatternEditState *state)
    : m_state(state)
{
    // Both converters capture this, so they must not be called after the operation is gone.
    // m_state is a QPointer and turns null when the editor state is destroyed, in which case the
    // input comes back as it is.
    m_xConverter = [this](double x) {
        const RIRTimelineScaleXAxisCalculator *calc = m_state ? m_state->scaleCalcX() : nullptr;
        return calc ? calc->getTickForPaintX(x) : x;
    };
    m_yConverter = [this](double y) {
        const RIRPianoScaleYAxisCalculator *calc = m_state ? m_state->scaleCalcY() : nullptr;
        // The calculator's value lies half a unit higher at the middle of a key row, so 60.5
        // becomes 60 and can be compared directly with a note's pitch. Code going back to the
        // scene has to add the 0.5 again.
        return calc ? calc->getSemitoneForPaintY(y) - 0.5 : y;
    };
}

double NotePitchVibratoOperation::tickToX(double tick) const
{
    const RIRTimelineScaleXAxisCalculator *calc = m_state ? m_state->scaleCalcX() : nullptr;
    return calc ? calc->getPaintXForTick(tick) : tick;
}

double NotePitchVibratoOperation::semitoneToY(double semitone) const
{
    const RIRPianoScaleYAxisCalculator *calc = m_state ? m_state->scaleCalcY() : nullptr;
    return calc ? calc->getPaintYForSemitone(semitone) : semitone;
}

std::shared_ptr<SingPattern> NotePitchVibratoOperation::currPattern() const
{
    return m_state ? m_state->currPattern() : nullptr;
}

void NotePitchVibratoOperation::enter(const NoteList &notes)
{
    // A gesture never ended would otherwise merge into this one.
    if (!m_changes.isEmpty())
        pushUndoStack();
    // Set after the flush above, because pushUndoStack resets m_pattern.
    m_pattern = currPattern();
    // Null notes are dropped here, which is why later loops may use change.note without a test.
    // The third value, the vibrato after the gesture, stays null until pushUndoStack fills it in.
    for (const std::shared_ptr<SingNote> &note : notes) {
        if (note)
            m_changes.append(VibratoChangeInfo(note, note->vibratoInfo(), nullptr));
    }
}

void NotePitchVibratoOperation::update() const
{
    if (SingPatternEditView *view = m_state ? m_state->view() : nullptr)
        view->visionUpdate();
}

void NotePitchVibratoOperation::pushUndoStack()
{
    if (m_changes.isEmpty())
        return;
    // Taken out first: whatever the push sets off finds the operation idle.
    QList<VibratoChangeInfo> changes;
    changes.swap(m_changes);
    // The lock keeps the pattern alive until the push is done. If it is already gone, no vibrato
    // is removed below and pushChanges records nothing.
    const std::shared_ptr<SingPattern> pattern = m_pattern.lock();
    m_pattern.reset();
    for (VibratoChangeInfo &change : changes) {
        const std::shared_ptr<SingNote> &note = change.note;
        if (note->vibrato() && pattern) {
            // Both sides of the test are pattern ticks. For a note at 480 whose vibrato must end
            // at 960, a start of 479 is kept (959) and a start of 480 is removed (960). The sum is
            // 64 bits wide because a dragged start can be as large as INT_MAX. A note no longer in
            // the pattern keeps its vibrato.
            const int index = pattern->getNoteIndex(note);
            // The mark goes with the vibrato, as when a note edit removes it.
            if (index >= 0
                && note->pos() + qint64(note->vibrato()->startPos()) >= pattern->vibratoEnd(index)) {
                note->setVibrato(nullptr);
                note->setVibratoSelected(false);
            }
        }
        // Read only after the removal above, so the command records the state the note really ends
        // in.
        change.after = note->vibratoInfo();
    }
    pushChanges(m_state, pattern, changes);
}

// Returns a callable that walks m_changes when it is called, not when it is made, so it must not
// outlive this operation. Callbacks may use note->vibrato() without a test, since notes without
// one are skipped. They must not start or end a gesture, as that would change the list during the
// loop.
std::function<void(double)> NotePitchVibratoOperation::forEachVibrato(
    std::function<void(std::shared_ptr<SingNote>, double)> fn) const
{
    return [this, fn = std::move(fn)](double value) {
        if (!fn)
            return;
        for (const VibratoChangeInfo &change : m_changes) {
            if (change.note && change.note->vibrato())
                fn(change.note, value);
        }
    };
}

bool NotePitchVibratoOperation::sameVibrato(
    const std::shared_ptr<VibratoInfo> &a, const std::shared_ptr<VibratoInfo> &b)
{
    if (!a || !b)
        return !a && !b;
    // Floats are compared exactly, so a drag that returns to the very same values leaves no undo
    // step. A field added to VibratoInfo must be added here too, or a change in that field alone
    // would be filtered out by changedOnly.
    return a->startPos == b->startPos && a->frequency == b->frequency
        && a->amplitude == b->amplitude && a->phase == b->phase
        && a->attackRatio == b->attackRatio && a->attackLevel == b->attackLevel
        && a->releaseRatio == b->releaseRatio && a->releaseLevel == b->releaseLevel;
}

QList<NotePitchVibratoOperation::VibratoChangeInfo> NotePitchVibratoOperation::changedOnly(
    const QList<VibratoChangeInfo> &changes)
{
    QList<VibratoChangeInfo> result;
    for (const VibratoChangeInfo &change : changes) {
        if (change.note && !sameVibrato(change.before, change.after))
            result.append(change);
    }
    return result;
}

bool NotePitchVibratoOperation::pushChanges(SingPatternEditState *state,
    const std::shared_ptr<SingPattern> &pattern, const QList<VibratoChangeInfo> &changes)
{
    // Filtering comes before the checks on stack and pattern, so a gesture that changed nothing
    // ends without a warning.
    const QList<VibratoChangeInfo> changed = changedOnly(changes);
    if (changed.isEmpty())
        return false;
    RIRUndoStack *stack = state ? state->undoStack() : nullptr;
    // Without its pattern the command would fall back to the shown one and mark and
    // reselect notes there.
    if (!stack || !pattern) {
        // Only the undo step is dropped here; the notes keep the values the drag gave them.
        QOV_LOG_WARN << "vibrato change of" << changed.size()
                     << "notes left unrecorded:" << (stack ? "their pattern is gone" : "no undo stack");
        return false;
    }
    stack->push(new NotePitchVibratoCommand(state, pattern, changed, nullptr));
    return true;
}

// ---- NotePitchVibratoAddOperation -----------------------------------------------------------

NotePitchVibratoAddOperation::NotePitchVibratoAddOperation(SingPatternEditState *state)
    : NotePitchVibratoDraggerOperation<QPointF>(state)
{
    // A direct connection means the notes already hold the new values when the emission returns,
    // so a repaint requested afterwards shows them.
    connectDragMove(this, [this](QPointF coor) { onDragMove(coor); }, Qt::DirectConnection);
}

void NotePitchVibratoAddOperation::enter(const NoteList &notes, QPointF pressPoint)
{
    // Must run before the default vibrato is set, so that the record holds what each note had
    // before the press.
    NotePitchVibratoOperation::enter(notes);
    dragStart(QPointF(0.0, 0.0));
    for (const VibratoChangeInfo &change : std::as_const(m_changes)) {
        // A vibrato the note already has is replaced too. The start amplitude comes from the last
        // note in the list and serves for all of them.
        change.note->setVibrato(VibratoInfo::DefaultVibrato());
        change.note->setVibratoSelected(true);
        if (change.note->vibrato())
            m_startAmplitude = change.note->vibrato()->amplitude();
    }
    // onDragMove measures from m_pressSemitone and m_startAmplitude, so both must be set before
    // the press point is sent through the drag. At the press itself the vertical distance is zero
    // and the amplitude stays at its start value.
    m_pressSemitone = m_yConverter(pressPoint.y());
    dragUpdate(pressPoint);
    update();
}

QPointF NotePitchVibratoAddOperation::mouse2coor(QPointF mouse) const
{
    return QPointF(m_xConverter(mouse.x()), m_yConverter(mouse.y()));
}

void NotePitchVibratoAddOperation::onDragMove(QPointF coor)
{
    // Measured from the press, not from the previous move, so limiting one move does not distort
    // the next. From a start amplitude of 1, dragging up 0.75 semitones gives 2.5, up 2 gives 5
    // and is held at 4, and down 0.5 gives 0.
    const std::optional<float> amplitude
        = limited(2.0 * (coor.y() - m_pressSemitone) + m_startAmplitude, 0.0f, kMaxAmplitude);
    for (const VibratoChangeInfo &change : std::as_const(m_changes)) {
        const std::shared_ptr<SingNote> &note = change.note;
        if (!note->vibrato())
            continue;
        setStartAtTick(note, coor.x());
        if (amplitude)
            note->vibrato()->setAmplitude(*amplitude);
    }
}

// ---- NotePitchVibratoStartPosOperation ------------------------------------------------------

NotePitchVibratoStartPosOperation::NotePitchVibratoStartPosOperation(SingPatternEditState *state)
    : NotePitchVibratoDraggerOperation<double>(state)
{
    connectDragMove(this, [this](double tick) { onDragMove(tick); }, Qt::DirectConnection);
}

double NotePitchVibratoStartPosOperation::mouse2coor(double mouse) const
{
    return m_xConverter(mouse);
}

void NotePitchVibratoStartPosOperation::onDragMove(double tick)
{
    // The recorded notes share one target tick but each stores it relative to its own position:
    // tick 1000 gives 520 for a note at 480 and 0 for a note at 1200.
    forEachVibrato([](const std::shared_ptr<SingNote> &note, double value) {
        setStartAtTick(note, value);
    })(tick);
}

// ---- NotePitchVibratoAmplitudeOperation -----------------------------------------------------

NotePitchVibratoAmplitudeOperation::NotePitchVibratoAmplitudeOperation(SingPatternEditState *state)
    : NotePitchVibratoDraggerOperation<double>(state)
{
    connectDragMove(this, [this](double semitone) { onDragMove(semitone); }, Qt::DirectConnection);
}

double NotePitchVibratoAmplitudeOperation::mouse2coor(double mouse) const
{
    return m_yConverter(mouse);
}

void NotePitchVibratoAmplitudeOperation::onDragMove(double semitone)
{
    forEachVibrato([](const std::shared_ptr<SingNote> &note, double value) {
        // The band is centred on the note's pitch, so its height is twice the distance from pitch
        // to edge. For pitch 60, an edge at 61.25 gives 2.5, and an edge below the pitch gives 0.
        // Each note uses its own pitch, so one drag can give different amplitudes.
        if (const std::optional<float> amplitude
            = limited(2.0 * (value - note->pitch()), 0.0f, kMaxAmplitude))
            note->vibrato()->setAmplitude(*amplitude);
    })(semitone);
}

// ---- NotePitchVibratoFrequencyOperation -----------------------------------------------------

NotePitchVibratoFrequencyOperation::NotePitchVibratoFrequencyOperation(SingPatternEditState *state)
    : NotePitchVibratoDraggerOperation<double>(state)
{
    connectDragMove(this, [this](double frequency) { onDragMove(frequency); }, Qt::DirectConnection);
}

void NotePitchVibratoFrequencyOperation::enter(const NoteList &notes, double pressX)
{
    NotePitchVibratoOperation::enter(notes);
    dragStart(0.0);
    // The press is kept as a tick rather than a scene x, so mouse2coor can find its place again if
    // the horizontal scale changes during the drag.
    m_pressTick = m_xConverter(pressX);
    // With several notes, the last one that has a vibrato supplies the start value.
    for (const VibratoChangeInfo &change : std::as_const(m_changes)) {
        if (change.note->vibrato())
            m_startFrequency = change.note->vibrato()->frequency();
    }
}

double NotePitchVibratoFrequencyOperation::mouse2coor(double mouse) const
{
    // From a start of 5.5, moving 45 px right gives 7.0. Limits are applied later in onDragMove,
    // so this value may lie outside them.
    return (mouse - tickToX(m_pressTick)) / kPixelsPerFrequency + m_startFrequency;
}

void NotePitchVibratoFrequencyOperation::onDragMove(double frequency)
{
    const std::optional<float> value = limited(frequency, kMinFrequency, kMaxFrequency);
    if (!value)
        return;
    // The same absolute value goes to all recorded vibratos, so notes that began with different
    // frequencies end up equal.
    forEachVibrato([](const std::shared_ptr<SingNote> &note, double v) {
        note->vibrato()->setFrequency(float(v));
    })(*value);
}

// ---- NotePitchVibratoPhaseOperation ---------------------------------------------------------

NotePitchVibratoPhaseOperation::NotePitchVibratoPhaseOperation(SingPatternEditState *state)
    : NotePitchVibratoDraggerOperation<double>(state)
{
    connectDragMove(this, [this](double phase) { onDragMove(phase); }, Qt::DirectConnection);
}

void NotePitchVibratoPhaseOperation::enter(const NoteList &notes, double pressX)
{
    NotePitchVibratoOperation::enter(notes);
    dragStart(0.0);
    m_pressTick = m_xConverter(pressX);
    for (const VibratoChangeInfo &change : std::as_const(m_changes)) {
        if (change.note->vibrato())
            m_startPhase = change.note->vibrato()->phase();
    }
}

double NotePitchVibratoPhaseOperation::mouse2coor(double mouse) const
{
    // From a start phase of 0.25, moving 30 px left gives -0.25.
    return (mouse - tickToX(m_pressTick)) / kPixelsPerPhase + m_startPhase;
}

void NotePitchVibratoPhaseOperation::onDragMove(double phase)
{
    // The phase stops at the ends and does not wrap around: 1.2 becomes 1.0.
    const std::optional<float> value = limited(phase, -1.0f, 1.0f);
    if (!value)
        return;
    forEachVibrato([](const std::shared_ptr<SingNote> &note, double v) {
        note->vibrato()->setPhase(float(v));
    })(*value);
}

// ---- NotePitchVibratoControlPointOperation --------------------------------------------------

NotePitchVibratoControlPointOperation::NotePitchVibratoControlPointOperation(
    SingPatternEditState *state)
    : NotePitchVibratoDraggerOperation<QPointF>(state)
{
    connectDragMove(this, [this](QPointF coor) { onDragMove(coor); }, Qt::DirectConnection);
}

void NotePitchVibratoControlPointOperation::enter(
    const std::shared_ptr<SingNote> &note, int pointIndex, QPointF grabOffset)
{
    // A null note leaves the record empty; note() then gives null and the drag does nothing.
    NotePitchVibratoOperation::enter(NoteList {note});
    dragStart(grabOffset);
    m_pointIndex = pointIndex;
    // Cleared first so that nothing is left from an earlier gesture. If the note is not found in
    // the pattern, the zero length makes ratio return NaN and the point's ratio is not written.
    m_vibratoStartTick = 0.0;
    m_vibratoLength = 0.0;
    const std::shared_ptr<SingPattern> pattern = currPattern();
    const int index = pattern && note ? pattern->getNoteIndex(note) : -1;
    if (index >= 0 && note->vibrato()) {
        // Start and length are read once, which suffices because this drag changes only the ratio
        // and level of a point.
        m_vibratoStartTick = pattern->getVibratoStartPos(index);
        m_vibratoLength = pattern->getVibratoEndPos(index) - m_vibratoStartTick;
    }
}

QPointF NotePitchVibratoControlPointOperation::mouse2coor(QPointF mouse) const
{
    return QPointF(m_xConverter(mouse.x()), m_yConverter(mouse.y()));
}

std::shared_ptr<SingNote> NotePitchVibratoControlPointOperation::note() const
{
    return m_changes.isEmpty() ? nullptr : m_changes.first().note;
}

double NotePitchVibratoControlPointOperation::ratio(double tick) const
{
    // A vibrato without length has no ratio to give.
    if (!(m_vibratoLength > 0.0))
        return std::nan("");
    // For a vibrato starting at 600 with length 400, tick 700 gives 0.25. Ticks outside the
    // vibrato give values below 0 or above 1, which onDragMove limits.
    return (tick - m_vibratoStartTick) / m_vibratoLength;
}

double NotePitchVibratoControlPointOperation::level(double semitone) const
{
    const std::shared_ptr<SingNote> n = note();
    if (!n || !n->vibrato())
        return std::nan("");
    // A flat vibrato would divide by zero, so it is treated as one semitone high. With amplitude 2
    // and pitch 60, semitone 60.5 gives (1 + 0.5) / 2 = 0.75, and the pitch itself gives 0.5.
    float amplitude = n->vibrato()->amplitude();
    if (amplitude == 0.0f)
        amplitude = 1.0f;
    return (amplitude / 2.0 + (semitone - n->pitch())) / amplitude;
}

void NotePitchVibratoControlPointOperation::onDragMove(QPointF coor)
{
    const std::shared_ptr<SingNote> n = note();
    if (!n || !n->vibrato())
        return;
    // The end points stay where they are: the envelope always runs from 0 to 1.
    const int pointCount = int(n->vibrato()->envelope().size());
    // With five points, indexes 1 to 3 can move. An envelope of fewer than three points has no
    // inner point, and the signed count makes this test reject any index then.
    if (m_pointIndex < 1 || m_pointIndex > pointCount - 2)
        return;
    // The two axes are written independently: when the ratio is NaN, the level can still follow
    // the mouse.
    if (const std::optional<float> r = limited(ratio(coor.x()), 0.0f, 1.0f))
        n->vibrato()->setPointRatio(m_pointIndex, *r);
    if (const std::optional<float> l = limited(level(coor.y()), 0.0f, 1.0f))
        n->vibrato()->setPointLevel(m_pointIndex, *l);
}

// ---- NotePitchVibratoSelectOperation --------------------------------------------------------

NotePitchVibratoSelectOperation::NotePitchVibratoSelectOperation(SingPatternEditState *state)
    : NotePitchVibratoDraggerOperation<QPointF>(state)
{
    connectDragMove(this, [this](QPointF coor) { onDragMove(coor); }, Qt::DirectConnection);
}

void NotePitchVibratoSelectOperation::enter(QPointF pressPoint)
{
    dragStart(QPointF(0.0, 0.0));
    // The base enter is not called, so m_changes is left as it is. The anchor is stored in tick
    // and semitone, which ties it to the music rather than to the scene while the view scrolls or
    // zooms.
    m_pattern = currPattern();
    m_anchorTick = m_xConverter(pressPoint.x());
    m_anchorSemitone = m_yConverter(pressPoint.y());
}

void NotePitchVibratoSelectOperation::exit()
{
    dragEnd();
    pushUndoStack();
}

QPointF NotePitchVibratoSelectOperation::mouse2coor(QPointF mouse) const
{
    return QPointF(m_xConverter(mouse.x()), m_yConverter(mouse.y()));
}

QRectF NotePitchVibratoSelectOperation::rect(QPointF mouse) const
{
    // Adding 0.5 reverses the shift made by m_yConverter; without it the drawn band would start
    // half a key row away from the press.
    const QPointF anchor(tickToX(m_anchorTick), semitoneToY(m_anchorSemitone + 0.5));
    // Taking the smaller corner and the absolute size keeps width and height from going negative,
    // whichever way the mouse is dragged.
    return QRectF(QPointF(std::min(anchor.x(), mouse.x()), std::min(anchor.y(), mouse.y())),
        QSizeF(std::abs(mouse.x() - anchor.x()), std::abs(mouse.y() - anchor.y())));
}

QRectF NotePitchVibratoSelectOperation::selectRect(double tick, double semitone) const
{
    // Semitones rise where scene y falls, so the top of this rectangle is its lowest semitone.
    // vibratoRect is built the same way, which lets the two be compared.
    return QRectF(QPointF(std::min(m_anchorTick, tick), std::min(m_anchorSemitone, semitone)),
        QSizeF(std::abs(tick - m_anchorTick), std::abs(semitone - m_anchorSemitone)));
}

QRectF NotePitchVibratoSelectOperation::vibratoRect(const std::shared_ptr<SingNote> &note) const
{
    const std::shared_ptr<SingPattern> pattern = currPattern();
    const int index = pattern && note ? pattern->getNoteIndex(note) : -1;
    if (index < 0 || !note->vibrato())
        return QRectF();
    const int start = pattern->getVibratoStartPos(index);
    const float amplitude = note->vibrato()->amplitude();
    const float half = amplitude / 2.0f;
    // For pitch 60 and amplitude 2 the rectangle covers semitones 59 to 61.
    return QRectF(start, note->pitch() - half, pattern->getVibratoEndPos(index) - start, amplitude);
}

void NotePitchVibratoSelectOperation::onDragMove(QPointF coor)
{
    const std::shared_ptr<SingPattern> pattern = currPattern();
    if (!pattern)
        return;
    // Marks are cleared and rebuilt on each move, so a vibrato the band has moved off loses its
    // mark, and marks from before the gesture are replaced rather than extended.
    for (const std::shared_ptr<SingNote> &note : pattern->notes())
        note->setVibratoSelected(false);
    const QRectF band = selectRect(coor.x(), coor.y());
    for (const std::shared_ptr<SingNote> &note : pattern->notes()) {
        if (note->vibrato() && MathUtils::Raycast(vibratoRect(note), band))
            note->setVibratoSelected(true);
    }
    // Sent once after both loops, so listeners see the finished selection and not the cleared
    // state in between. It is also sent when the marks end up unchanged.
    if (m_state)
        emit m_state->vibratoSelectionChanged();
}
