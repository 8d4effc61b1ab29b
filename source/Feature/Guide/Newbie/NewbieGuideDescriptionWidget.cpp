/*
 * Shows the current page's descriptions as a column of rows, rebuilt whenever the manager reports
 * a new page index. Rows are never reused: a sync drops the old ones and creates one entry per
 * description, and m_entries tracks those now in the layout.
 */
#include "Feature/Guide/Newbie/NewbieGuideDescriptionWidget.h"

#include <QVBoxLayout>

#include "Feature/Guide/Newbie/NewbieGuideDataModel.h"
#include "Feature/Guide/Newbie/NewbieGuideDescriptionEntry.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"

NewbieGuideDescriptionWidget::NewbieGuideDescriptionWidget(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    if (NewbieGuideManager *guide = manager()) {
        connect(guide, &NewbieGuideManager::currentPageIndexChanged, this,
            &NewbieGuideDescriptionWidget::sync);
    }
    // The signal only reports later changes, so the first page has to be filled in here.
    sync();
}

NewbieGuideDescriptionWidget::~NewbieGuideDescriptionWidget() = default;

NewbieGuideDataModel *NewbieGuideDescriptionWidget::model() const
{
    NewbieGuideManager *guide = manager();
    return guide ? guide->dataModel() : nullptr;
}

NewbieGuideManager *NewbieGuideDescriptionWidget::manager() const
{
    return NewbieGuideManager::instance();
}

void NewbieGuideDescriptionWidget::sync()
{
    for (NewbieGuideDescriptionEntry *entry : std::as_const(m_entries)) {
        m_layout->removeWidget(entry);
        // Hidden at once so the old rows never show under the new ones before they go.
        entry->hide();
        // Deletion waits for the event loop, so the list is cleared below to keep the next sync
        // from touching these rows again.
        entry->deleteLater();
    }
    m_entries.clear();

    NewbieGuideManager *guide = manager();
    NewbieGuideDataModel *pages = model();
    // Without a manager the old rows are already gone and the widget stays empty.
    if (!guide || !pages)
        return;
    const QStringList rows = pages->getData(guide->currentPageIndex()).descriptions;
    for (const QString &row : rows) {
        auto *entry = new NewbieGuideDescriptionEntry(row, this);
        m_layout->addWidget(entry);
        m_entries.append(entry);
    }
}
