#pragma once

#include <QPointer>
#include <QWidget>

class FacePBreathToolArea;
class FacePDrawToolArea;
class FacePTabsArea;
class FacePView;
class QStackedWidget;
class SingPatternEditState;
class WidgetDprChangeDetector;

// The parameter panel under the piano roll: the tool stack (breath or curve tools) left of
// the curve view, over the tab row that ends in the fold button. It mirrors the tabs and
// tools into the piano-roll state and asks for fresh predictions when the shown categories
// need them. GUI thread only.
class FacePContainer : public QWidget
{
    Q_OBJECT

public:
    explicit FacePContainer(SingPatternEditState *state, QWidget *parent = nullptr);

    SingPatternEditState *state() const;
    FacePView *view() const { return m_view; }
    FacePTabsArea *tabsArea() const { return m_tabsArea; }
    QStackedWidget *toolStack() const { return m_toolStack; }
    FacePDrawToolArea *drawToolArea() const { return m_drawToolArea; }
    FacePBreathToolArea *breathToolArea() const { return m_breathToolArea; }

    // Asks for predicted parameters when a shown curve's prediction is stale.
    void updateDirtyParamsIfNeeded();

signals:
    // The user folded the panel; the editor around it collapses it.
    void collapseAsked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SingPatternEditState> m_state;
    FacePView *m_view = nullptr;
    FacePTabsArea *m_tabsArea = nullptr;
    QStackedWidget *m_toolStack = nullptr;
    FacePDrawToolArea *m_drawToolArea = nullptr;
    FacePBreathToolArea *m_breathToolArea = nullptr;
    WidgetDprChangeDetector *m_windowWatcher = nullptr;
};
