#pragma once

#include <QPointer>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class QLabel;
class QLineEdit;
class TestConfigs;

// The older panel of developer switches. Its toggles and duration field edit the switch set
// given at construction; once that set is replaced they change nothing. Deletes itself when
// closed.
class TestGlobalDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit TestGlobalDialog(TestConfigs *configs, QWidget *parent = nullptr);

    // Seconds of the piano roll's visible span, shown in the piano-roll label.
    void setSingPatternEditViewTime(double seconds);

protected:
    // Also refreshes the bridge label, so it follows the bridge at each repaint.
    void paintEvent(QPaintEvent *event) override;

private:
    void renderMixSingerFrames();
    void startTempoDetect();

    QPointer<TestConfigs> m_configs;
    QLabel *m_pianoLabel = nullptr;
    QLabel *m_bridgeLabel = nullptr;
    QLineEdit *m_frameCountEdit = nullptr;
    QLineEdit *m_tempoPathEdit = nullptr;
};
