/*
 * Builds a stack of three pages and shows the one that fits the state of the two editors. Signals
 * from both editor states lead to updateViewStackPage, which picks the page and then writes the
 * edit-active flags back into those states. Widgets and modules have separate lifetimes: the stack
 * may vanish with its container while the modules stay until the destructor, so the pointers are
 * tested before use.
 */
#include "Feature/Create/Assemble/PatternEdit/RIRPatternEditModel.h"

#include <QLayout>
#include <QStackedWidget>
#include <QWidget>

#include "Base/Core/Assert/QOVAssert.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditView.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/RIRAudioPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/RIRSingPatternEditModel.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditArea.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

RIRPatternEditModel::RIRPatternEditModel(QWidget *container)
    : RIRAsembleElementModel(container)
{
    // Returning here leaves all the member pointers null, the case the accessors and
    // updateViewStackPage test for.
    if (!container || !container->layout())
        return;

    m_pageStack = new QStackedWidget(container);
    m_pageStack->setAttribute(Qt::WA_TranslucentBackground);
    // The stack goes with its container; the modules outlive it.
    connect(m_pageStack, &QObject::destroyed, this, [this] {
        // The placeholder is a child of the stack, so both pointers go stale together.
        m_pageStack = nullptr;
        m_invalidView = nullptr;
    });
    container->layout()->addWidget(m_pageStack);

    m_invalidView = new PatternEditInvalidView(tr("无选中的可展示片段"), m_pageStack);
    // The first page added becomes the current one, so the placeholder shows until a state signal
    // switches the page.
    m_pageStack->addWidget(m_invalidView);

    m_singPatternEditModel = new RIRSingPatternEditModel(nullptr, m_pageStack);
    QWidget *singArea = m_singPatternEditModel->pianoArea();
    m_pageStack->addWidget(singArea);

    m_audioPatternEditModel = new RIRAudioPatternEditModel(nullptr);
    QWidget *audioView = m_audioPatternEditModel->view();
    m_pageStack->addWidget(audioView);

    // The placeholder stands in for either editor without resizing the panel.
    m_invalidView->overrideSizeHint(singArea->sizeHint().expandedTo(audioView->sizeHint()));
    // expandedTo takes the larger of each dimension: 400x300 and 500x200 give 500x300.
    m_invalidView->overrideMinSizeHint(
        singArea->minimumSizeHint().expandedTo(audioView->minimumSizeHint()));

    connect(m_singPatternEditModel->state(), &SingPatternEditState::currPatternChanged, this,
        &RIRPatternEditModel::updateViewStackPage);
    connect(m_audioPatternEditModel->audioState(), &AudioPatternEditState::selectedPatternsChanged,
        this, &RIRPatternEditModel::updateViewStackPage);
}

RIRPatternEditModel::~RIRPatternEditModel()
{
    // Deletion waits for the event loop, so a module call still on the stack can finish first.
    if (m_singPatternEditModel)
        m_singPatternEditModel->deleteLater();
    m_singPatternEditModel = nullptr;
    if (m_audioPatternEditModel)
        m_audioPatternEditModel->deleteLater();
    m_audioPatternEditModel = nullptr;
}

SingPatternEditState *RIRPatternEditModel::pianoState() const
{
    return m_singPatternEditModel ? m_singPatternEditModel->state() : nullptr;
}

TimelineState *RIRPatternEditModel::audioEditState() const
{
    return m_audioPatternEditModel ? m_audioPatternEditModel->state() : nullptr;
}

AudioPatternEditState *RIRPatternEditModel::audioPatternEditState() const
{
    return m_audioPatternEditModel ? m_audioPatternEditModel->audioState() : nullptr;
}

bool RIRPatternEditModel::reloadModule()
{
    A_ASSERT(m_singPatternEditModel);
    if (!m_singPatternEditModel)
        return false;
    // Both modules reload, whatever the first one answers.
    const bool singOk = m_singPatternEditModel->reloadModule();
    // A missing audio module counts as a failed reload.
    const bool audioOk = m_audioPatternEditModel ? m_audioPatternEditModel->reloadModule() : false;
    return singOk && audioOk;
}

// The audio page depends on editMode, not on the selection itself, so the mode must be current by
// the time selectedPatternsChanged is emitted.
void RIRPatternEditModel::updateViewStackPage()
{
    if (!m_pageStack || !m_singPatternEditModel || !m_audioPatternEditModel)
        return;
    SingPatternEditState *singState = m_singPatternEditModel->state();
    AudioPatternEditState *audioState = m_audioPatternEditModel->audioState();
    QWidget *singArea = m_singPatternEditModel->pianoArea();
    QWidget *audioView = m_audioPatternEditModel->view();

    if (singState->currPattern() && singArea)
        m_pageStack->setCurrentWidget(singArea);
    else if (audioState->editMode() != AudioEditMode::None && audioView)
        m_pageStack->setCurrentWidget(audioView);
    else if (m_invalidView)
        m_pageStack->setCurrentWidget(m_invalidView);

    // The flags follow the page really shown, not the branch taken, so at most one editor is
    // active and the placeholder turns both off. The null test keeps an absent page from matching
    // an absent editor widget.
    QWidget *current = m_pageStack->currentWidget();
    singState->setEditActive(current && current == singArea);
    audioState->setEditActive(current && current == audioView);
}
