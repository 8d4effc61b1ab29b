#pragma once

#include <QPointer>
#include <QWidget>

class FacePTabFoldControl;
class FacePView;
class SingPatternEditState;

// The parameter panel under the piano roll: the curve view, registered with the piano-roll
// state, over a row that ends in the fold button. GUI thread only.
class FacePContainer : public QWidget
{
    Q_OBJECT

public:
    explicit FacePContainer(SingPatternEditState *state, QWidget *parent = nullptr);

    SingPatternEditState *state() const { return m_state; }
    FacePView *view() const { return m_view; }
    FacePTabFoldControl *foldControl() const { return m_foldControl; }

    // The panel's preferred height: the curve view and the tab row.
    QSize sizeHint() const override;

signals:
    // The user folded the panel; the editor around it collapses it.
    void collapseAsked();

private:
    QPointer<SingPatternEditState> m_state;
    FacePView *m_view = nullptr;
    FacePTabFoldControl *m_foldControl = nullptr;
};
