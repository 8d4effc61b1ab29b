#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"

class FacePTabControl;
class FacePTabFoldControl;
class QHBoxLayout;
class SingPatternEditState;
class WidgetDprChangeDetector;

// The parameter panel's row of tabs: the edited (checked) and the watched category, the
// stale-prediction dots and the fold button. GUI thread only.
class FacePTabsArea : public QWidget
{
    Q_OBJECT

public:
    explicit FacePTabsArea(SingPatternEditState *state, QWidget *parent = nullptr);
    ~FacePTabsArea() override;

    SingPatternEditState *state() const;
    FaceP::Category currParameter() const;
    FaceP::Category watchingParameter() const;
    bool isParameterChanged(FaceP::Category param) const;
    // Follows the current pattern's synthesis group; nothing without a pattern or group.
    void updateDirtyParam();
    const QList<FacePTabControl *> &tabs() const { return m_tabs; }
    // The first tab showing the category's name; null for a category without a tab.
    FacePTabControl *tabOf(FaceP::Category param) const;
    FacePTabFoldControl *foldControl() const { return m_foldControl; }

public slots:
    void setCurrParameter(FaceP::Category param);
    void setWatchingParamter(FaceP::Category param);
    void clearWatchingParameter();
    void setParameterChanged(FaceP::Category param, bool value);

signals:
    void currParameterChanged(FaceP::Category param);
    void watchingParameterChanged(FaceP::Category param);
    void collapseAsked();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void makeCheckExclusive(bool checked);
    void makeWatchingExclusive(bool checked);
    void noticeCurrParameterChange(bool checked);
    void noticeCurrWatchingParameterChange();
    void updateDirty(SVSDirtyType param);

private:
    FacePTabControl *addTab(FaceP::Category param, QHBoxLayout *layout);
    void onWatchingStateToggled(FacePTabControl *tab, bool shouldWatch);
    void unwatchAllBut(FacePTabControl *kept);

    QPointer<SingPatternEditState> m_state;
    QList<FacePTabControl *> m_tabs;
    FacePTabFoldControl *m_foldControl = nullptr;
    WidgetDprChangeDetector *m_windowWatcher = nullptr;
};
