#pragma once

#include <QWidget>

namespace Ui {
class StudioEditWidget;
}

// The studio's edit area: the arrangement's page above the pattern editor's toolbar strip
// and pages, in a vertical splitter shared 2 : 3. The lower area can be folded to its strip,
// unfolded to its last height, or given the whole height; the heights to return to are
// remembered process-wide. Dragging the splitter to either end is reported to the
// pattern-edit toolbar. GUI thread only.
class StudioEditWidget : public QWidget
{
    Q_OBJECT

public:
    // 0 the upper page, 1 the lower page.
    enum StudioWidgetType { Top = 0, Bottom = 1 };

    explicit StudioEditWidget(QWidget *parent = nullptr);
    ~StudioEditWidget() override;

    // The form: the assembler builds its modules on topWidget, toolsWidget and bottomWidget.
    const Ui::StudioEditWidget *getUi() const { return m_ui; }
    // topWidget for 0, bottomWidget for 1, null for anything else.
    QWidget *getWidgetPtr(const StudioWidgetType &type) const;

    // Gives the lower area the whole height, remembering the heights to return to.
    void setBottomLayout();
    // Folds (visible false) or unfolds the lower area; an unfold by the user's hand gives
    // it at least 220 px. An unfold that leaves the upper page 2 px or less maximises the
    // editor instead.
    void setPianoVisiable(bool visible, bool byHand);

    // The remembered heights, 0 at the start of the process.
    static int lastBottomHeight() { return s_lastBottomHeight; }
    static int lastTopHeight() { return s_lastTopHeight; }

private:
    void onSplitterMoved(int pos);
    void rememberHeights();

    static int s_lastBottomHeight;
    static int s_lastTopHeight;

    Ui::StudioEditWidget *m_ui = nullptr;
};
