#pragma once

#include <QList>
#include <QWidget>

class CommonSplitter;
class FacePContainer;
class FacePTabFoldControl;
class QFrame;
class SingPatternEditState;
class SingPatternEditView;
class WidgetDprChangeDetector;

// The sing editor's widget: the piano roll over the parameter panel in a vertical splitter.
// A bar under the splitter brings back a collapsed panel; while the synthesis service fetches
// parameters both halves ignore input under a veil. GUI thread only.
class SingPatternEditArea : public QWidget
{
    Q_OBJECT

public:
    explicit SingPatternEditArea(SingPatternEditState *state, QWidget *parent = nullptr);

    FacePContainer *paramsContainer() const { return m_paramsContainer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void syncMaskGeometry();

private:
    void collapseParams();
    void unfoldParams();
    void followFetchState();

    SingPatternEditState *m_state = nullptr;
    CommonSplitter *m_splitter = nullptr;
    SingPatternEditView *m_view = nullptr;
    QFrame *m_viewMask = nullptr;
    FacePContainer *m_paramsContainer = nullptr;
    QFrame *m_paramsMask = nullptr;
    QFrame *m_foldBar = nullptr;
    FacePTabFoldControl *m_foldControl = nullptr;
    // The splitter's sizes from before the last collapse; empty when none is pending.
    QList<int> m_savedSizes;
    WidgetDprChangeDetector *m_windowWatcher = nullptr;
};
