#include "Test/Unit/Units/RapTest/RapTestInfoPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "Base/UIKit/Button/ToggleGroup.h"
#include "Base/UIKit/ColorToggle/ColorToggle.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/RIRAssembler.h"
#include "Test/Unit/TestToggleStyle.h"
#include "Test/Unit/Units/DragableTextEdit/RapTestDragEdit.h"
#include "Test/Unit/Units/RapTest/RapTestManager.h"

namespace {

const QString kSeed = QStringLiteral("random_seed");
const QString kTone = QStringLiteral("tone");
const QString kPitchOffset = QStringLiteral("pitchOffset");
const QString kSlope = QStringLiteral("slope");
const QString kStd = QStringLiteral("std");
constexpr int kToneCount = 4;

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

RapTestInfoPanel::RapTestInfoPanel(QWidget *parent)
    : QWidget(parent)
    , m_toneGroup(std::make_unique<ToggleGroup>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("background-color: rgb(41, 44, 50);"));
    auto *layout = new QVBoxLayout(this);
    m_state = findEditState();
    RapTestManager *manager = RapTestManager::instance();

    m_basePitchEdit = addDragEditItem(QStringLiteral("平均音高"));
    m_basePitchEdit->setObjectName(QStringLiteral("basePitchEdit"));
    connect(m_basePitchEdit, &RapTestDragEdit::value_changed, this, [this](double, double value) {
        const std::shared_ptr<SingPattern> pattern = currentPattern();
        RapTestManager *rap = RapTestManager::instance();
        if (!rap)
            return;
        if (pattern)
            rap->setBasePitch(pattern, value);
        // Also without a pattern: the refresh puts the field back to "-".
        emit rap->rapInfoChanged(pattern);
    });
    m_basePitchEdit->setDefault(55);

    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    m_infoLabel->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    layout->addWidget(m_infoLabel);

    const ColorToggleStyle style = testToggleStyle(0);
    m_toneGroup->setAllowAllOff(false);
    auto *toneLayout = new QHBoxLayout;
    toneLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kToneCount; ++i) {
        auto *toggle = new ColorToggle(this);
        toggle->setObjectName(QStringLiteral("toneToggle%1").arg(i + 1));
        toggle->setToggleGroup(m_toneGroup.get());
        connect(toggle, &Toggle::checkedChange, this,
            [this, tone = i + 1](bool checked) { onToneChecked(tone, checked); });
        toggle->setText(QString::number(i + 1) + QStringLiteral("声"));
        toggle->setStyle(style);
        toneLayout->addWidget(toggle);
        m_toneToggles.append(toggle);
    }
    layout->addLayout(toneLayout);

    const struct
    {
        const char *title;
        const char *name;
        const QString &key;
        RapTestDragEdit **field;
    } noteRows[] = {
        {"音高偏移", "pitchOffsetEdit", kPitchOffset, &m_pitchOffsetEdit},
        {"斜率", "slopeEdit", kSlope, &m_slopeEdit},
        {"幅度", "stdEdit", kStd, &m_stdEdit},
    };
    for (const auto &row : noteRows) {
        *row.field = addDragEditItem(QString::fromUtf8(row.title));
        (*row.field)->setObjectName(QString::fromLatin1(row.name));
        connect(*row.field, &RapTestDragEdit::value_changed, this,
            [this, key = row.key](double, double value) { onNoteValueChanged(key, value); });
    }

    auto *seedTitle = new QLabel(QStringLiteral("随机种子:"), this);
    seedTitle->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 77);"));
    layout->addWidget(seedTitle);
    m_seedEdit = new QLineEdit(this);
    m_seedEdit->setObjectName(QStringLiteral("seedEdit"));
    m_seedEdit->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    connect(m_seedEdit, &QLineEdit::editingFinished, this, &RapTestInfoPanel::onSeedEdited);
    layout->addWidget(m_seedEdit);

    if (m_state) {
        connect(m_state, &SingPatternEditState::noteSelectionChanged, this,
            &RapTestInfoPanel::syncUI);
        connect(m_state, &SingPatternEditState::currPatternChanged, this,
            &RapTestInfoPanel::syncUI);
    }
    if (manager)
        connect(manager, &RapTestManager::rapInfoChanged, this,
            &RapTestInfoPanel::onRapInfoChanged);

    resize(200, 400);
    syncUI();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

RapTestInfoPanel::~RapTestInfoPanel()
{
    // The toggles are children and go after the group; they must not leave a deleted group.
    for (ColorToggle *toggle : std::as_const(m_toneToggles))
        toggle->setToggleGroup(nullptr);
}

SingPatternEditState *RapTestInfoPanel::findEditState()
{
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    RIRAssembler *assembler = studio ? studio->assembler() : nullptr;
    RIRPatternEditModel *model = assembler ? assembler->patternEditModel() : nullptr;
    return model ? model->pianoState() : nullptr;
}

std::shared_ptr<SingPattern> RapTestInfoPanel::currentPattern() const
{
    return m_state ? m_state->currPattern() : nullptr;
}

RapTestDragEdit *RapTestInfoPanel::addDragEditItem(const QString &title)
{
    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    auto *label = new QLabel(title + QLatin1Char(':'), row);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 77);"));
    rowLayout->addWidget(label, 1);
    label->resize(112, 20);
    auto *field = new RapTestDragEdit(row);
    rowLayout->addWidget(field, 0);
    field->setFixedSize(44, 32);
    layout()->addWidget(row);
    return field;
}

void RapTestInfoPanel::syncUI()
{
    m_basePitchEdit->updateValue(kNoValue);
    m_infoLabel->setText(QStringLiteral("未选中任何音符"));
    for (ColorToggle *toggle : std::as_const(m_toneToggles)) {
        toggle->syncChecked(false);
        toggle->syncUI(false);
    }
    m_pitchOffsetEdit->updateValue(kNoValue);
    m_slopeEdit->updateValue(kNoValue);
    m_stdEdit->updateValue(kNoValue);
    m_seedEdit->setText(QStringLiteral("0"));

    SingPatternEditState *state = findEditState();
    RapTestManager *manager = RapTestManager::instance();
    const std::shared_ptr<SingPattern> pattern = state ? state->currPattern() : nullptr;
    if (!pattern || !manager)
        return;
    m_basePitchEdit->updateValue(manager->getBasePitch(pattern));
    m_seedEdit->setText(QString::number(manager->getRapInfo(pattern).value(kSeed).toInt(0)));

    const QList<SingNoteGraphicsObject *> items
        = state->scene() ? state->scene()->selectedNoteItems() : QList<SingNoteGraphicsObject *>();
    if (items.isEmpty())
        return;
    QStringList lyrics {QStringLiteral("歌词:")};
    QSet<int> tones;
    double shown[3] = {kNoValue, kNoValue, kNoValue};
    const QString keys[3] = {kPitchOffset, kSlope, kStd};
    bool first = true;
    for (SingNoteGraphicsObject *item : items) {
        const std::shared_ptr<SingNote> note = item->note();
        if (!note)
            continue;
        lyrics.append(note->lyric());
        const double tone = manager->getRapNoteProperty(note, kTone);
        if (std::isfinite(tone) && std::abs(tone) < 2147483648.0)
            tones.insert(static_cast<int>(tone));
        for (int k = 0; k < 3; ++k) {
            const double value = manager->getRapNoteProperty(note, keys[k]);
            // NaN never equals, so a note without the value clears it for good.
            if (first)
                shown[k] = value;
            else if (!(shown[k] == value))
                shown[k] = kNoValue;
        }
        first = false;
    }
    m_infoLabel->setText(lyrics.join(QLatin1Char(' ')));
    for (int tone : std::as_const(tones)) {
        if (tone < 1 || tone > kToneCount)
            continue;
        ColorToggle *toggle = m_toneToggles.at(tone - 1);
        toggle->syncChecked(true);
        toggle->syncUI(true);
    }
    m_pitchOffsetEdit->updateValue(shown[0]);
    m_slopeEdit->updateValue(shown[1]);
    m_stdEdit->updateValue(shown[2]);
}

void RapTestInfoPanel::setNoteRapProperty(const QString &key, double value)
{
    SingPatternEditState *state = findEditState();
    RapTestManager *manager = RapTestManager::instance();
    if (!state || !state->scene() || !manager)
        return;
    for (SingNoteGraphicsObject *item : state->scene()->selectedNoteItems()) {
        if (const std::shared_ptr<SingNote> note = item->note())
            RapTestManager::setValue(manager->getRapInfo(note), key, value);
    }
}

void RapTestInfoPanel::onToneChecked(int tone, bool checked)
{
    if (!checked)
        return;
    setNoteRapProperty(kTone, tone);
    if (RapTestManager *manager = RapTestManager::instance())
        emit manager->rapInfoChanged(currentPattern());
}

void RapTestInfoPanel::onNoteValueChanged(const QString &key, double value)
{
    setNoteRapProperty(key, value);
    if (RapTestManager *manager = RapTestManager::instance())
        emit manager->rapInfoChanged(currentPattern());
}

void RapTestInfoPanel::onSeedEdited()
{
    const std::shared_ptr<SingPattern> pattern = currentPattern();
    RapTestManager *manager = RapTestManager::instance();
    if (!pattern || !manager)
        return;
    bool ok = false;
    const int seed = m_seedEdit->text().toInt(&ok, 10);
    manager->getRapInfo(pattern).insert(kSeed, ok ? seed : 0);
    clearFocus();
}

void RapTestInfoPanel::onRapInfoChanged(const std::shared_ptr<SingPattern> &pattern)
{
    if (pattern == currentPattern())
        syncUI();
}
