#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenu.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

PianoToolMoreMenu::PianoToolMoreMenu(QWidget *parent)
    : QWidget(parent)
    , m_keyBox(new QComboBox(this))
    , m_scaleBox(new QComboBox(this))
    , m_foldButton(new QPushButton(tr("Fold"), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_keyBox);
    layout->addWidget(m_scaleBox);
    layout->addWidget(m_foldButton);
    for (QWidget *w : {static_cast<QWidget *>(m_keyBox), static_cast<QWidget *>(m_scaleBox),
             static_cast<QWidget *>(m_foldButton)})
        w->setFocusPolicy(Qt::NoFocus);
    m_keyBox->addItems(SingPatternEditUtils::signList());
    m_scaleBox->addItems(SingPatternEditUtils::scaleConfList());
    m_foldButton->setCheckable(true);

    auto changed = [this]() { emit confChanged(key(), scale()); };
    connect(m_keyBox, &QComboBox::activated, this, changed);
    connect(m_scaleBox, &QComboBox::activated, this, changed);
    connect(m_foldButton, &QPushButton::clicked, this,
        [this](bool checked) { emit musicalScaleFoldChanged(checked); });
}

QSize PianoToolMoreMenu::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QWidget::sizeHint();
}

void PianoToolMoreMenu::setConf(const QString &key, const QString &scale)
{
    const QSignalBlocker keyBlocker(m_keyBox);
    const QSignalBlocker scaleBlocker(m_scaleBox);
    const int k = m_keyBox->findText(key);
    if (k >= 0)
        m_keyBox->setCurrentIndex(k);
    const int s = m_scaleBox->findText(scale);
    if (s >= 0)
        m_scaleBox->setCurrentIndex(s);
}

QString PianoToolMoreMenu::key() const
{
    return m_keyBox->currentText();
}

QString PianoToolMoreMenu::scale() const
{
    return m_scaleBox->currentText();
}

bool PianoToolMoreMenu::isFoldBtnChecked() const
{
    return m_foldButton->isChecked();
}

void PianoToolMoreMenu::setFoldBtnChecked(bool checked)
{
    const QSignalBlocker blocker(m_foldButton);
    m_foldButton->setChecked(checked);
}

bool PianoToolMoreMenu::isFoldBtnEnabled() const
{
    return m_foldButton->isEnabled();
}

void PianoToolMoreMenu::setFoldBtnEnabled(bool enabled)
{
    m_foldButton->setEnabled(enabled);
}
