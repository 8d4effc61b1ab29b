/*
 * Shows a model's title and one button per label in a flow layout. The constructor builds the
 * fixed parts, subscribes to the model and fills the shelf once; after that contentUpdated makes
 * sync throw away the label buttons and create new ones. The button group is the record of which
 * buttons belong to the current labels. Selection is not handled here: the label buttons and the
 * model exchange it directly.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelf.h"

#include <QButtonGroup>
#include <QLabel>
#include <QVBoxLayout>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/FlowLayout/CollapsibleFlowLayout.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListLabelButton.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListLabelShelfExpandButton.h"

namespace {

constexpr int kLineCountLimit = 2;

} // namespace

SingerLibListBaseLabelShelf::SingerLibListBaseLabelShelf(
    SingerLibListBaseLabelShelfDataModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    A_ASSERT(model);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setMinimumHeight(24);
    m_titleLabel->setStyleSheet(QStringLiteral(
        "#titleLabel{color: rgba(255, 255, 255, 77);font-size: 13px;font-weight: 400;}"));
    layout->addWidget(m_titleLabel);

    m_expandButton = new SingerLibListLabelShelfExpandButton(this);
    // The layout's constructor takes the expand button, so the button has to be created first.
    m_flowLayout = new CollapsibleFlowLayout(m_expandButton, kLineCountLimit);
    m_flowLayout->setHSpace(4);
    m_flowLayout->setVSpace(4);
    m_flowLayout->setContentsMargins(0, 0, 0, 0);
    // Goes with the sort weight property that the label buttons set on themselves, 1 when checked
    // and 0 otherwise.
    m_flowLayout->setConsiderSortWeight(true);
    layout->addLayout(m_flowLayout);

    m_buttonGroup = new QButtonGroup(this);
    // A button group is exclusive by default, which would uncheck one label as soon as another is
    // clicked. The expand button is not in the group, so sync does not delete it.
    m_buttonGroup->setExclusive(false);

    // Without a model the shelf stays an empty frame: no title text, no connections and no labels.
    if (!m_model)
        return;
    m_titleLabel->setText(m_model->styledTitle());
    connect(m_model, &SingerLibListBaseLabelShelfDataModel::titleChanged, this,
        [this] { m_titleLabel->setText(m_model->styledTitle()); });
    connect(m_model, &SingerLibListBaseLabelShelfDataModel::contentUpdated, this,
        &SingerLibListBaseLabelShelf::sync);
    // The signal reports later changes only, so the first fill is made by hand.
    sync();
}

void SingerLibListBaseLabelShelf::sync()
{
    // Works on a list taken beforehand, because the loop removes buttons from the group as it
    // goes.
    const QList<QAbstractButton *> oldButtons = m_buttonGroup->buttons();
    for (QAbstractButton *button : oldButtons) {
        m_buttonGroup->removeButton(button);
        m_flowLayout->removeWidget(button);
        // Hidden at once: until the event loop deletes it, it would still paint.
        button->hide();
        button->deleteLater();
    }

    if (m_model) {
        const QList<QString> labels = m_model->allLabels();
        for (const QString &label : labels) {
            // The new button reads its checked state from the model itself, so nothing has to be
            // carried over from the old one.
            auto *button = new SingerLibListLabelButton(m_model, label, this);
            m_buttonGroup->addButton(button);
            m_flowLayout->addWidget(button);
        }
    }

    const QList<QAbstractButton *> buttons = m_buttonGroup->buttons();
    if (!buttons.isEmpty()) {
        // The first label button stands for all of them and sets the side of the square expand
        // button. With no labels the previous height stays.
        m_expandButton->setHintHeight(buttons.first()->sizeHint().height());
        QOV_LOG_DEBUG << "label shelf expand button size hint" << m_expandButton->sizeHint()
                      << "hint height" << m_expandButton->hintHeight();
    }
    m_flowLayout->update();
}
