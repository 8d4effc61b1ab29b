/*
 * Keeps one button and one label's flag in the model equal in both directions. A click writes the
 * new state to the model, whose selectionChanged makes the shelf's buttons read their flags again.
 * The circle ends there, because setChecked does not emit clicked.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListLabelButton.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelfDataModel.h"

namespace {

constexpr char kSortWeightProperty[] = "cflayout_sort_weight";

const QString kStyle = QStringLiteral(
    "QPushButton{background-color: #1A1B1F;border: 1px solid #343740;font-size: 11px;"
    "font-weight: 400;padding: 4px;color: rgba(255, 255, 255, 153);border-radius: 2px;}"
    "QPushButton:checked{border: 1px solid #FFFFFF;color: rgb(255, 255, 255);"
    "background-color: #9087F6;}");

} // namespace

SingerLibListLabelButton::SingerLibListLabelButton(
    SingerLibListBaseLabelShelfDataModel *model, const QString &label, QWidget *parent)
    : SingerPicturedPushButton(parent)
    , m_model(model)
    , m_label(label)
{
    A_ASSERT(m_model);
    A_ASSERT(!m_label.isEmpty());

    // A single "&" would be taken as a mnemonic marker and vanish.
    QString text = QStringLiteral("#%1").arg(m_label);
    // The label R&B becomes #R&&B, which the button draws as #R&B. m_label keeps the plain text,
    // since that is the key in the model.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    setText(text);
    setCheckable(true);
    setStyleSheet(kStyle);

    // Selected labels sort to the front of the shelf.
    connect(this, &QAbstractButton::toggled, this,
        [this](bool checked) { setProperty(kSortWeightProperty, checked ? 1 : 0); });
    syncChecked();
    // toggled is emitted only on a change, so a button that starts unchecked would otherwise have
    // no weight property.
    setProperty(kSortWeightProperty, isChecked() ? 1 : 0);

    if (!m_model)
        return;
    connect(m_model, &SingerLibListBaseLabelShelfDataModel::selectionChanged, this,
        &SingerLibListLabelButton::syncChecked);
    // Listens to clicked rather than toggled, so that only user action is written back and not the
    // changes made by syncChecked.
    connect(this, &QAbstractButton::clicked, this,
        [this](bool checked) { m_model->setLabelSelected(m_label, checked); });
}

void SingerLibListLabelButton::syncChecked()
{
    if (m_model)
        setChecked(m_model->isLabelSelected(m_label));
}
