/*
 * Builds a small top-level window with one edit for each segmentation setting and a button that
 * applies them together. The edits start from the current process-wide configuration and are kept
 * in m_lineEdits, where the position alone tells which setting an edit stands for. apply() reads
 * them back by that position, stores the configuration and then has the manager reset its groups.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentationTestPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "Base/UIKit/ColorButton/ButtonColorGroup.h"
#include "Base/UIKit/ColorButton/ColorButton.h"
#include "Base/UIKit/ColorButton/ColorButtonStyle.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentation.h"

SVSSegmentationTestPanel::SVSSegmentationTestPanel()
    : QWidget(nullptr)
{
    setStyleSheet(QStringLiteral("background-color: rgb(41, 44, 50);"));
    m_layout = new QVBoxLayout(this);

    const SVSSegmentationConfig config = SVSSegmentation::getConfig();
    // The order here must match the indexes read in apply(); swapping two rows would silently swap
    // two settings.
    const QList<QPair<QString, double>> settings = {
        {tr("最小片间隔："), config.minPieceGap},
        {tr("期望片长度："), config.expectedPieceLength},
        {tr("最大片长度："), config.maxPieceLength},
        {tr("最小大sp长度："), config.bigSpLength},
        {tr("最大小sp长度："), config.smallSpLength},
    };
    for (const auto &[label, value] : settings) {
        addLabel(label);
        QLineEdit *edit = addLineEdit();
        // Six significant digits are shown, so applying an untouched edit can round a finer value:
        // 0.12345678 comes back as 0.123457.
        edit->setText(QString::number(value, 'g', 6));
        m_lineEdits.append(edit);
    }

    auto *button = new ColorButton(this);
    button->setText(tr("应用"));
    ColorButtonStyle style = button->style();
    style.setBackNormalColor(QColor(144, 135, 246));
    style.setBackHoverColor(QColor(144, 135, 246));
    style.setBackPressedColor(QColor(90, 84, 159));
    style.setTextColor(ButtonColorGroup(Qt::white));
    style.setColorChangeTime(0.05);
    button->setStyle(style);
    button->setMinimumSize(60, 24);
    m_layout->addWidget(button);
    connect(button, &ColorButton::clicked, this, &SVSSegmentationTestPanel::apply);

    resize(180, 300);
}

QLabel *SVSSegmentationTestPanel::addLabel(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    m_layout->addWidget(label, 1);
    return label;
}

QLineEdit *SVSSegmentationTestPanel::addLineEdit()
{
    auto *edit = new QLineEdit(this);
    // A parent's style sheet also reaches its children, so the edit sets its own colours over the
    // panel's dark background.
    edit->setStyleSheet(
        QStringLiteral("background-color: rgb(255, 255, 255); color: rgb(0, 0, 0);"));
    m_layout->addWidget(edit);
    return edit;
}

void SVSSegmentationTestPanel::apply()
{
    QList<double> values;
    for (QLineEdit *edit : m_lineEdits) {
        const double value = edit->text().toDouble(); // 0 when it is no number
        values.append(std::isfinite(value) ? value : 0.0); // "inf" and "nan" are none either
    }
    SVSSegmentationConfig config;
    // value() yields 0 for a missing index, so a short list does not fail.
    config.minPieceGap = values.value(0);
    config.expectedPieceLength = values.value(1);
    config.maxPieceLength = values.value(2);
    config.bigSpLength = values.value(3);
    config.smallSpLength = values.value(4);
    // Stored before the reset, so that groups cut again see the new values. Without a manager the
    // settings still hold for later splits.
    SVSSegmentation::setConfig(config);
    if (SVSManager *manager = SVSManager::instance())
        manager->resetAllGroup();
}
