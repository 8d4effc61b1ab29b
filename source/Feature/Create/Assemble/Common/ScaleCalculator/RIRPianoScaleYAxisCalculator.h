#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRScaleAxisCalculator.h"

// The piano roll's pitch axis: 128 semitone rows (MIDI pitches, high at the top) of 19 px
// at zoom 1. It knows the musical scale the roll highlights and can fold the rows so that
// only the scale's tones and the pitches notes already use remain; while folded, rows and
// the editable range (maxPitch/minPitch) are row indices, not pitches. GUI thread only.
class RIRPianoScaleYAxisCalculator : public RIRScaleAxisCalculator
{
    Q_OBJECT

public:
    static constexpr double kScaleBase = 19.0;
    static constexpr int kNormalToneCount = 128;

    explicit RIRPianoScaleYAxisCalculator(QObject *parent = nullptr, double scaleFactor = 1.0);

    // A row stays between 13 and 128 px high.
    double maxScaleFactor() const override;
    double minScaleFactor() const override;

    double semitoneHeight() const;
    double minSemitoneHeight() const;
    int toneCount() const { return m_toneCount; }

    double getPaintYForSemitone(double row) const;
    double getPaintYForSemitone(double row, double scaleBase, double scaleFactor) const;
    double getSemitoneForPaintY(double y) const;
    double getSemitoneForPaintY(double y, double scaleBase, double scaleFactor) const;
    // The factor that makes the row range fill height pixels.
    double calculateScaleFactor(double fromRow, double toRow, double height) const;

    // Whether the pitch belongs to the current scale (highlighting on or not).
    bool isMusicalScaleTone(int pitch) const;

    bool isMusicalScaleOn() const { return m_musicalScaleOn; }
    void setMusicalScaleOn(bool on) { m_musicalScaleOn = on; }
    // None of these re-folds: call setMusicalScaleFoldOn again afterwards.
    int currPrimaryTone() const { return m_primaryTone; }
    void setCurrPrimaryTone(int tone) { m_primaryTone = tone; }
    QString currMusicalScaleConf() const { return m_musicalScaleConf; }
    void setCurrMusicalScaleConf(const QString &name);
    bool isCurrNotePitch(int pitch) const { return m_notePitchSet.contains(pitch); }
    void setCurrNotePitchSet(const QSet<int> &pitches) { m_notePitchSet = pitches; }
    int maxPitch() const { return m_maxPitch; }
    int minPitch() const { return m_minPitch; }
    void setMaxPitch(int pitch) { m_maxPitch = pitch; }
    void setMinPitch(int pitch) { m_minPitch = pitch; }

    bool isMusicalScaleFoldOn() const { return m_foldOn; }
    // Rebuilds the rows. Unfolding also forgets the note pitches.
    void setMusicalScaleFoldOn(bool on);

    // Folded row to pitch; 0 for a row out of range.
    int getNormalToneForMSFoldOnTone(int row) const;
    double getNormalToneForMSFoldOnToneF(double row) const;
    // Pitch to folded row: -1 for a pitch folded away, or its nearest row (ties go low).
    int getMSFoldOnToneForNormalTone(int pitch, bool nearest) const;
    double getMSFoldOnToneForNormalToneF(double pitch, bool nearest) const;

private:
    int m_toneCount = kNormalToneCount;
    bool m_foldOn = false;
    bool m_musicalScaleOn = false;
    int m_primaryTone = 0;
    QString m_musicalScaleConf = QStringLiteral("Major");
    QSet<int> m_notePitchSet;
    QList<int> m_foldedRows;
    int m_maxPitch;
    int m_minPitch;
};
