#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ColorToggle;
class QLabel;
class QLineEdit;
class RapTestDragEdit;
class SingPattern;
class SingPatternEditState;
class ToggleGroup;

// Shows and edits the rap parameters of the piano roll's current pattern and of its selected
// notes; the values live in RapTestManager only. Works without a studio (it then shows no
// pattern). Deletes itself when closed. GUI thread only.
class RapTestInfoPanel : public QWidget
{
    Q_OBJECT

public:
    explicit RapTestInfoPanel(QWidget *parent = nullptr);
    ~RapTestInfoPanel() override;

    RapTestDragEdit *addDragEditItem(const QString &title);
    void syncUI();
    void setNoteRapProperty(const QString &key, double value);

private:
    // The piano roll's state of the studio; null without a studio.
    static SingPatternEditState *findEditState();
    std::shared_ptr<SingPattern> currentPattern() const;
    void onToneChecked(int tone, bool checked);
    void onNoteValueChanged(const QString &key, double value);
    void onSeedEdited();
    void onRapInfoChanged(const std::shared_ptr<SingPattern> &pattern);

    QLabel *m_infoLabel = nullptr;
    QList<ColorToggle *> m_toneToggles;
    RapTestDragEdit *m_basePitchEdit = nullptr;
    RapTestDragEdit *m_pitchOffsetEdit = nullptr;
    RapTestDragEdit *m_slopeEdit = nullptr;
    RapTestDragEdit *m_stdEdit = nullptr;
    QLineEdit *m_seedEdit = nullptr;
    std::unique_ptr<ToggleGroup> m_toneGroup;
    QPointer<SingPatternEditState> m_state;
};
