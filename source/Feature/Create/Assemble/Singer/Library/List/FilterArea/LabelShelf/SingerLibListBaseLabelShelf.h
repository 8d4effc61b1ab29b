#pragma once

#include <QWidget>

class CollapsibleFlowLayout;
class QButtonGroup;
class QLabel;
class SingerLibListBaseLabelShelfDataModel;
class SingerLibListLabelShelfExpandButton;

// A titled flow of checkable label buttons over a shelf model, collapsed to the model's
// line limit behind an expand button. GUI thread only.
class SingerLibListBaseLabelShelf : public QWidget
{
    Q_OBJECT

public:
    // The model is a precondition (reported when null); it is not owned.
    explicit SingerLibListBaseLabelShelf(
        SingerLibListBaseLabelShelfDataModel *model, QWidget *parent = nullptr);

    SingerLibListBaseLabelShelfDataModel *model() const { return m_model; }
    SingerLibListLabelShelfExpandButton *expandButton() const { return m_expandButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QButtonGroup *buttonGroup() const { return m_buttonGroup; }

public slots:
    // Rebuilds the label buttons from the model; old buttons are deleted later.
    void sync();

private:
    SingerLibListBaseLabelShelfDataModel *m_model = nullptr;
    QLabel *m_titleLabel = nullptr;
    SingerLibListLabelShelfExpandButton *m_expandButton = nullptr;
    CollapsibleFlowLayout *m_flowLayout = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
};
