#pragma once

#include <QWidget>

class CommonSplitter;

namespace Ui {
// The edit area's widgets: the upper page over the pattern-editor strip and pages, in a
// vertical splitter. All owned by the edit area.
struct StudioEditWidget
{
    QWidget *editWidget = nullptr;
    CommonSplitter *splitter = nullptr;
    // The arrangement panel's container.
    QWidget *topWidget = nullptr;
    QWidget *botWwidget = nullptr;
    // The pattern-editor toolbar's container, 44 px high.
    QWidget *toolsWidget = nullptr;
    // The pattern-editor pages' container.
    QWidget *bottomWidget = nullptr;
};
} // namespace Ui

// The studio's edit area: the arrangement's page above the pattern editor's strip and pages,
// sharing the height 2 : 3. GUI thread only.
class StudioEditWidget : public QWidget
{
    Q_OBJECT

public:
    // 0 the upper page, 1 the lower page.
    enum StudioWidgetType { Top = 0, Bottom = 1 };

    explicit StudioEditWidget(QWidget *parent = nullptr);
    ~StudioEditWidget() override;

    const Ui::StudioEditWidget *getUi() const { return &m_ui; }
    // topWidget for 0, bottomWidget for 1, null for anything else.
    QWidget *getWidgetPtr(const StudioWidgetType &type) const;

private:
    Ui::StudioEditWidget m_ui;
};
