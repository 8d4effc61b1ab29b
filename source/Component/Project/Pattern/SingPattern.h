#pragma once

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaParameters.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Project/ParametersInfo.h"
#include "Component/Project/Pattern/AnchorGroups.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingPatternInfo.h"

// The live sing pattern: its notes in note order, its pitch anchor groups and sixteen
// per-tick curve layers. Entry i of a layer belongs to tick pos() + i. Eleven layers are
// stored with the project (the user's); five hold what synthesis delivered and are never
// saved. Layers only grow: every stored layer and mask share one length, the default
// layers another, both at least dur() + 1. Sampled results mark "no value" with a quiet
// NaN; stored layers mark it with a false mask flag. Seconds are global project time
// through the project's tempo map.
//
// Always held by a shared pointer: the note-group look-ups pass the pattern itself on.
// GUI thread only.
class SingPattern : public BasePattern, public std::enable_shared_from_this<SingPattern>
{
public:
    using NoteList = QList<std::shared_ptr<SingNote>>;
    // Layer indices to values, NaN where there is none.
    using SourceFunction = std::function<QList<float>(const QList<int> &)>;
    // Layer index to the envelope factor a drawn real value is divided by.
    using DivisorFunction = std::function<float(int)>;

    // The growth value of the default tension layer.
    static constexpr float DefaultTensionValue = 1.0f / 3.0f;

    // ---- structure and records ------------------------------------------------------

    explicit SingPattern(const std::shared_ptr<SingPatternInfo> &info);
    ~SingPattern() override;
    // The anchor groups' callbacks are bound to this object: a copy would write into the
    // original's layers.
    SingPattern(const SingPattern &) = delete;
    SingPattern &operator=(const SingPattern &) = delete;

    // Back to a stored state: base fields, notes (as new objects), anchors, stored layers
    // cut to dur + 1; the default layers start over.
    void applyInfo(const std::shared_ptr<SingPatternInfo> &info);
    // A SingPatternInfo of the whole pattern.
    std::shared_ptr<PatternInfo> info() const override;
    std::shared_ptr<SingPatternInfo> singInfo() const;

    QString defaultName() const override;
    // Sets the duration and grows the layers to dur + 1.
    void setDur(int dur) override;
    // Grow the layers to at least n entries (never shrink).
    void appendParams(int n);
    void appendDefaultParams(int n);
    // Entries in the stored layers and in the default layers.
    int paramLength() const { return int(m_userPitchMask.size()); }
    int defaultParamLength() const { return int(m_defaultPitch.size()); }

    AnchorGroups &pitchDeltaAnchors() { return m_anchors; }
    const AnchorGroups &pitchDeltaAnchors() const { return m_anchors; }

    // ---- notes ----------------------------------------------------------------------

    int noteCount() const { return int(m_notes.size()); }
    const NoteList &notes() const { return m_notes; }
    std::shared_ptr<SingNote> getNoteAt(int index) const;
    int getNoteIndex(const std::shared_ptr<SingNote> &note) const;
    bool contains(const std::shared_ptr<SingNote> &note) const;
    void addNote(const std::shared_ptr<SingNote> &note);
    std::shared_ptr<SingNote> insertNote(int index, const std::shared_ptr<SingNote> &note);
    std::shared_ptr<SingNote> insertNote(int index, const std::shared_ptr<SingNoteInfo> &info);
    std::shared_ptr<SingNote> deleteNote(int index);
    void deleteNote(const std::shared_ptr<SingNote> &note);
    void sortNotes();
    void foreachNote(const std::function<void(std::shared_ptr<SingNote>)> &fn) const;
    void foreachNoteBreakable(const std::function<bool(std::shared_ptr<SingNote>)> &fn) const;
    void foreachNote(const std::function<void(std::shared_ptr<SingNote>, long long)> &fn) const;
    void foreachNoteBreakable(
        const std::function<bool(std::shared_ptr<SingNote>, long long)> &fn) const;
    std::shared_ptr<SingNote> findNoteIf(
        const std::function<bool(std::shared_ptr<SingNote>)> &predicate) const;
    int getLeftNoteIndex(const std::function<bool(int)> &predicate) const;
    int getRightNoteIndex(const std::function<bool(int)> &predicate) const;

    // Note neighbourhood; i must be a note index unless the operation says otherwise.
    float noteMwithNext(int i) const;
    float pitchMwithNext(int i) const;
    float pitchMwithLast(int i) const;
    int lastNoteEnd(const std::shared_ptr<SingNote> &note) const;
    int getParentNote(int i) const;
    int getLastProtamentoNote(int i) const;
    int vowelEnd(int i) const;
    int vibratoEnd(int i) const;
    int getVowelEnd(int i) const;
    int getVibratoStartPos(int i) const;
    int getVibratoEndPos(int i) const;
    float getVibratoStartTime(int i) const;
    float getVibratoEndTime(int i) const;

    // ---- sampling --------------------------------------------------------------------

    // Per time, linear between the two entries around the time's tick, clamped to the
    // layer.
    QList<float> getParam(const QList<float> &layer, const QList<float> &times) const;
    // The same, NaN unless both entries carry a value.
    QList<float> getParam(
        const QList<float> &layer, const QList<bool> &mask, const QList<float> &times) const;
    // True where both entries around the time are true.
    QList<bool> getParam(const QList<bool> &mask, const QList<float> &times) const;
    // At whole pattern-relative ticks: the entry where its flag is set, else NaN.
    QList<float> getParam(
        const QList<float> &layer, const QList<bool> &mask, const QList<int> &ticks) const;
    // The anchor curve where a group covers the time (times ascending), else NaN.
    QList<float> getParam(const QList<float> &times, const AnchorGroups &groups) const;
    QList<bool> getAnchorExist(const QList<float> &times, const AnchorGroups &groups) const;
    QList<bool> getAnchorExist(const QList<int> &ticks, const AnchorGroups &groups) const;

    // Ticks start to end, both included; outside the layer 0 with flag false, or fill.
    static MetaRealParamInfo getParam(
        const QList<float> &layer, int start, int end, const QList<bool> &mask);
    static MetaParamInfo getParam(const QList<float> &layer, int start, int end, float fill);
    // The ticks from x(t1) rounded up to x(t2) truncated.
    MetaRealParamInfo getParam(
        const QList<float> &layer, float t1, float t2, const QList<bool> &mask) const;
    MetaParamInfo getParam(const QList<float> &layer, float t1, float t2, float fill) const;

    // Every number of cover replaces the entry of target.
    static void coverParam(QList<float> &target, const QList<float> &cover);

    // ---- pitch and voicing -------------------------------------------------------------

    QList<float> getOriginPitch(const QList<float> &times) const;
    QList<float> getDefaultPitch(const QList<float> &times, const QList<float> &origin) const;
    QList<float> getDefaultPitch(const QList<int> &ticks, const QList<float> &origin) const;
    QList<float> getUserPitch(const QList<float> &times, const QList<float> &origin) const;
    QList<float> getUserPitchDelta(const QList<float> &times) const;
    QList<float> getAnchorPitch(const QList<float> &times) const;
    QList<float> getApplyUserPitch(const QList<float> &times, const QList<float> &origin) const;
    QList<float> getApplyAnchorPitch(
        const QList<float> &times, const QList<float> &origin) const;
    QList<float> getPitch(const QList<float> &times, const QList<float> &origin) const;
    QList<float> getUserAndAnchorPitch(const QList<float> &times) const;
    QList<float> getVibratoPitchDelta(const QList<float> &times) const;
    QList<float> getFinalPitch(const QList<float> &times, const QList<float> &origin) const;
    static QList<float> applyPitchDelta(const QList<float> &pitch, const QList<float> &delta);
    static QList<float> pitchDelta2pitch(const QList<float> &a, const QList<float> &b);

    QList<bool> getDefaultVUV(const QList<float> &times) const;
    void applyUserVUV(const QList<float> &times, QList<bool> &flags) const;
    void applyAnchorVUV(
        const QList<float> &times, QList<bool> &flags, const AnchorGroups &groups) const;
    QList<bool> getApplyUserVUV(const QList<float> &times) const;
    QList<bool> getApplyAnchorVUV(const QList<float> &times, const AnchorGroups &groups) const;
    QList<bool> getVUV(const QList<float> &times, const AnchorGroups &groups) const;

    // ---- synthesis-parameter values ---------------------------------------------------

    // Envelope (gender) layers at times.
    QList<float> getEnergy(const QList<float> &times) const;
    QList<float> getTension(const QList<float> &times) const;
    QList<float> getBreathiness(const QList<float> &times) const;
    QList<float> getFalsetto(const QList<float> &times) const;
    QList<float> getGender(const QList<float> &times) const;
    // The user's own values as stored.
    QList<float> getUserEnergy(const QList<float> &times) const;
    QList<float> getUserTension(const QList<float> &times) const;
    QList<float> getUserBreathiness(const QList<float> &times) const;
    QList<float> getUserFalsetto(const QList<float> &times) const;
    // The user's values times the clamped envelope.
    QList<float> getRealEnergy(const QList<float> &times) const;
    QList<float> getRealTension(const QList<float> &times) const;
    QList<float> getRealBreathiness(const QList<float> &times) const;
    QList<float> getRealFalsetto(const QList<float> &times) const;
    // The delivered values times the clamped envelope.
    QList<float> getDefaultEnergy(const QList<float> &times) const;
    QList<float> getDefaultTension(const QList<float> &times) const;
    QList<float> getDefaultBreathiness(const QList<float> &times) const;
    QList<float> getDefaultFalsetto(const QList<float> &times) const;
    static void applyEnvelope(QList<float> &values, const QList<float> &envelope,
        const std::function<float(float)> &clamp);

    // Envelope factor clamps (NaN stays NaN).
    static float clampEnergy(float factor);
    static float clampTension(float factor);
    static float clampBreathiness(float factor);
    static float clampFalsetto(float factor);

    // Range getters: ticks both included, or the ticks of two times.
    MetaRealParamInfo getUserPitchDelta(int start, int end) const;
    MetaRealParamInfo getUserPitchDelta(float t1, float t2) const;
    MetaRealParamInfo getVUV(int start, int end) const;
    MetaRealParamInfo getVUV(float t1, float t2) const;
    MetaParamInfo getEnergy(int start, int end) const;
    MetaParamInfo getEnergy(float t1, float t2) const;
    MetaParamInfo getTension(int start, int end) const;
    MetaParamInfo getTension(float t1, float t2) const;
    MetaParamInfo getBreathiness(int start, int end) const;
    MetaParamInfo getBreathiness(float t1, float t2) const;
    MetaParamInfo getFalsetto(int start, int end) const;
    MetaParamInfo getFalsetto(float t1, float t2) const;
    MetaParamInfo getGender(int start, int end) const;
    MetaParamInfo getGender(float t1, float t2) const;
    MetaRealParamInfo getRealEnergy(int start, int end) const;
    MetaRealParamInfo getRealEnergy(float t1, float t2) const;
    MetaRealParamInfo getRealTension(int start, int end) const;
    MetaRealParamInfo getRealTension(float t1, float t2) const;
    MetaRealParamInfo getRealBreathiness(int start, int end) const;
    MetaRealParamInfo getRealBreathiness(float t1, float t2) const;
    MetaRealParamInfo getRealFalsetto(int start, int end) const;
    MetaRealParamInfo getRealFalsetto(float t1, float t2) const;
    MetaParameters getParams(int start, int end) const;

    // ---- writing layers -------------------------------------------------------------

    // Range records, at their start or at index; a record reaching past the end grows
    // every layer first.
    void setUserPitchDelta(const MetaRealParamInfo &record);
    void setUserPitchDelta(const MetaRealParamInfo &record, int index);
    void setVUV(const MetaRealParamInfo &record);
    void setVUV(const MetaRealParamInfo &record, int index);
    void setEnergy(const MetaRealParamInfo &record);
    void setEnergy(const MetaRealParamInfo &record, int index);
    void setTension(const MetaRealParamInfo &record);
    void setTension(const MetaRealParamInfo &record, int index);
    void setBreathiness(const MetaRealParamInfo &record);
    void setBreathiness(const MetaRealParamInfo &record, int index);
    void setFalsetto(const MetaRealParamInfo &record);
    void setFalsetto(const MetaRealParamInfo &record, int index);
    void setEnergy(const MetaParamInfo &record);
    void setEnergy(const MetaParamInfo &record, int index);
    void setTension(const MetaParamInfo &record);
    void setTension(const MetaParamInfo &record, int index);
    void setBreathiness(const MetaParamInfo &record);
    void setBreathiness(const MetaParamInfo &record, int index);
    void setFalsetto(const MetaParamInfo &record);
    void setFalsetto(const MetaParamInfo &record, int index);
    void setGender(const MetaParamInfo &record);
    void setGender(const MetaParamInfo &record, int index);
    void setParams(const MetaParameters &params);
    void setParams(const MetaParameters &params, int index);
    void setParam(QList<float> &layer, QList<bool> &mask, const MetaRealParamInfo &record,
        int index);
    void setParam(QList<float> &layer, QList<bool> &mask, const MetaRealParamInfo &record);
    void setParam(QList<float> &layer, const MetaParamInfo &record, int index);
    void setParam(QList<float> &layer, const MetaParamInfo &record);

    // Drawn points (x seconds, y value); never grow a layer.
    void setUserPitch(const QList<QPointF> &points);
    void setUserPitch(const QPointF &p1, const QPointF &p2);
    void setEnergy(const QList<QPointF> &points);
    void setEnergy(const QPointF &p1, const QPointF &p2);
    void setTension(const QList<QPointF> &points);
    void setTension(const QPointF &p1, const QPointF &p2);
    void setBreathiness(const QList<QPointF> &points);
    void setBreathiness(const QPointF &p1, const QPointF &p2);
    void setFalsetto(const QList<QPointF> &points);
    void setFalsetto(const QPointF &p1, const QPointF &p2);
    void setGender(const QList<QPointF> &points);
    void setGender(const QPointF &p1, const QPointF &p2);
    void setRealEnergy(const QList<QPointF> &points);
    void setRealTension(const QList<QPointF> &points);
    void setRealBreathiness(const QList<QPointF> &points);
    void setRealFalsetto(const QList<QPointF> &points);
    void setVUV(float startTime, float endTime, bool voiced);
    // Curves synthesis returned for one piece.
    void setDefaultPitch(const QList<QPointF> &points, float startTime, float endTime);
    void setDefaultPitch(const QPointF &p1, const QPointF &p2, int from, int to);
    void setDefaultEnergy(const QList<QPointF> &points, float startTime, float endTime);
    void setDefaultTension(const QList<QPointF> &points, float startTime, float endTime);
    void setDefaultBreathiness(const QList<QPointF> &points, float startTime, float endTime);
    void setDefaultFalsetto(const QList<QPointF> &points, float startTime, float endTime);
    void setParam(QList<float> &layer, const QPointF &p1, const QPointF &p2);
    void setParam(QList<float> &layer, const QList<QPointF> &points);
    void setParam(QList<float> &layer, QList<bool> &mask, const QPointF &p1, const QPointF &p2,
        int from, int to);
    void setParam(QList<float> &layer, QList<bool> &mask, const QList<QPointF> &points, int from,
        int to);
    void setParam(QList<float> &layer, QList<bool> &mask, const DivisorFunction &divisor,
        const QPointF &p1, const QPointF &p2);
    void setParam(QList<float> &layer, QList<bool> &mask, const DivisorFunction &divisor,
        const QList<QPointF> &points);

    // ---- default-to-user copies and clearing ----------------------------------------

    // Gap-filling copies: a set user flag keeps the user's value.
    void setDefaultPitch2User(float startTime, float endTime);
    void setDefaultPitch2User(int from, int to);
    void setDefaultPitch2VUV(float startTime, float endTime);
    void setDefaultPitch2VUV(int from, int to);
    void setDefaultEnergy2User(float startTime, float endTime);
    void setDefaultEnergy2User(int from, int to);
    void setDefaultTension2User(float startTime, float endTime);
    void setDefaultTension2User(int from, int to);
    void setDefaultBreathiness2User(float startTime, float endTime);
    void setDefaultBreathiness2User(int from, int to);
    void setDefaultFalsetto2User(float startTime, float endTime);
    void setDefaultFalsetto2User(int from, int to);
    // Overwrites the voiced/unvoiced layer with the composed default voicing.
    void setDefaultVUV2User(float startTime, float endTime);
    void setDefault2User(QList<float> &layer, QList<bool> &mask, const SourceFunction &source,
        float startTime, float endTime);
    static void setDefault2User(QList<float> &layer, QList<bool> &mask,
        const SourceFunction &source, int from, int to);
    QList<float> ticks2times(const QList<int> &ticks) const;
    static QList<float> ticks2times(const QList<int> &ticks, int offset);
    // Multiplies the user pitch delta by factor, ramped in over at most 15 ticks per end.
    void scaleUserPitchDelta(int from, int to, float factor);

    void clearUserPitch(float startTime, float endTime);
    void clearUserPitch(int from, int to);
    void clearVUV(float startTime, float endTime);
    void clearVUV(int from, int to);
    void clearEnergy(float startTime, float endTime);
    void clearEnergy(int from, int to);
    void clearTension(float startTime, float endTime);
    void clearTension(int from, int to);
    void clearBreathiness(float startTime, float endTime);
    void clearBreathiness(int from, int to);
    void clearFalsetto(float startTime, float endTime);
    void clearFalsetto(int from, int to);
    void clearGender(float startTime, float endTime);
    void clearGender(int from, int to);
    void clearRealEnergy(float startTime, float endTime);
    void clearRealEnergy(int from, int to);
    void clearRealTension(float startTime, float endTime);
    void clearRealTension(int from, int to);
    void clearRealBreathiness(float startTime, float endTime);
    void clearRealBreathiness(int from, int to);
    void clearRealFalsetto(float startTime, float endTime);
    void clearRealFalsetto(int from, int to);
    // Every user layer but voiced/unvoiced.
    void clearParams(float startTime, float endTime);
    void clearParams(int from, int to);
    void clearDefaultPitch(float startTime, float endTime);
    void clearDefaultPitch(int from, int to);
    void clearDefaultEnergy(float startTime, float endTime);
    void clearDefaultEnergy(int from, int to);
    void clearDefaultTension(float startTime, float endTime);
    void clearDefaultTension(int from, int to);
    void clearDefaultBreathiness(float startTime, float endTime);
    void clearDefaultBreathiness(int from, int to);
    void clearDefaultFalsetto(float startTime, float endTime);
    void clearDefaultFalsetto(int from, int to);

    // ---- boundary values ------------------------------------------------------------

    // The value at the first (last) index of the masked run holding the time's tick.
    float findStartParamValue(const QList<float> &values, const QList<bool> &mask, float t) const;
    float findEndParamValue(const QList<float> &values, const QList<bool> &mask, float t) const;
    float findStartUserPitch(float t) const;
    float findEndUserPitch(float t) const;
    float findStartDefaultPitch(float t) const;
    float findEndDefaultPitch(float t) const;
    float findStartAnchorValue(const AnchorGroups &groups, float t) const;
    float findEndAnchorValue(const AnchorGroups &groups, float t) const;
    float findStartVibratoPitch(float t) const;
    float findEndVibratoPitch(float t) const;
    // Unvoiced numbers become 0.
    static void applyVUV(QList<float> &pitch, const QList<bool> &voiced);

    // ---- randomisation --------------------------------------------------------------

    // A second take of a copied pattern (similarity 0.70 to 0.95), seeded from the clock.
    void randomDouble(double similarity, bool affectPitch);
    // The same with the clock reading given (milliseconds since the epoch).
    void randomDouble(double similarity, bool affectPitch, qint64 epochMs);
    // Reproducible variation from a seed and five amplitudes.
    void doubleRandom(unsigned long long seed, double curveSpacing, double pitchJitter,
        double pitchScale, double timingRange, double genderOffset);

private:
    // Pattern-relative tick of a global time, through the project's tempo map.
    double tickAt(double seconds) const;
    // Global seconds of a pattern-relative tick.
    double timeAt(double tick) const;

    NoteList m_notes;
    QSet<std::shared_ptr<SingNote>> m_noteSet;
    AnchorGroups m_anchors;

    // Stored layers and masks.
    QList<float> m_userPitchDelta;
    QList<bool> m_userPitchMask;
    QList<float> m_vuv;
    QList<bool> m_vuvMask;
    QList<float> m_energy;
    QList<float> m_tension;
    QList<float> m_breathiness;
    QList<float> m_falsetto;
    QList<float> m_gender;
    QList<float> m_realEnergy;
    QList<float> m_realTension;
    QList<float> m_realBreathiness;
    QList<float> m_realFalsetto;
    QList<bool> m_realEnergyMask;
    QList<bool> m_realTensionMask;
    QList<bool> m_realBreathinessMask;
    QList<bool> m_realFalsettoMask;

    // What synthesis delivered.
    QList<float> m_defaultPitch;
    QList<float> m_defaultEnergy;
    QList<float> m_defaultTension;
    QList<float> m_defaultBreathiness;
    QList<float> m_defaultFalsetto;
    QList<bool> m_defaultPitchMask;
    QList<bool> m_defaultEnergyMask;
    QList<bool> m_defaultTensionMask;
    QList<bool> m_defaultBreathinessMask;
    QList<bool> m_defaultFalsettoMask;
};
