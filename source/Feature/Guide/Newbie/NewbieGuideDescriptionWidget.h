#pragma once

#include <QList>
#include <QWidget>

class NewbieGuideDataModel;
class NewbieGuideDescriptionEntry;
class NewbieGuideManager;
class QVBoxLayout;

// The check-marked rows of the intro guide's current page. GUI thread only.
class NewbieGuideDescriptionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NewbieGuideDescriptionWidget(QWidget *parent = nullptr);
    ~NewbieGuideDescriptionWidget() override;

    NewbieGuideDataModel *model() const;
    NewbieGuideManager *manager() const;

public Q_SLOTS:
    // Replaces the rows with the current page's.
    void sync();

private:
    QVBoxLayout *m_layout = nullptr;
    QList<NewbieGuideDescriptionEntry *> m_entries;
};
