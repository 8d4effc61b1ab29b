/*
 * Hands out actions and sub-menus by type number. createAction and createMenu split the number
 * range: values below 1000 go to the managed builders, the rest to constructors kept in two
 * hashes, which must be registered before their type is requested. Sub-menus come from the live
 * track or piano state, or are built here for import and recent projects. A type that nothing can
 * build gets a disabled action or an empty menu instead of null. The editing states are looked up
 * on each call and not stored.
 */
#include "Feature/SystemMenu/SystemMenuCenter.h"

#include <QAction>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"

namespace {

// A menu the caller can use like any other when there is nothing to build.
CommonMenu *emptyMenu(QWidget *parent)
{
    return new CommonMenu(parent);
}

} // namespace

SystemMenuCenter::SystemMenuCenter(QObject *parent)
    : QObject(parent)
{ }

SystemMenuCenter::~SystemMenuCenter() = default;

SystemMenuCenter *SystemMenuCenter::instance()
{
    return singletonInstance<SystemMenuCenter>();
}

QAction *SystemMenuCenter::createAction(SystemMenuAction::ActionType type, QObject *parent)
{
    // The boundary value itself is foreign: 999 goes to the managed builder, 1000 to the
    // registered constructors.
    if (type >= SystemMenuAction::ForeginConstructBeginA)
        return createForeignAction(type, parent);
    return createManagedAction(type, parent);
}

CommonMenu *SystemMenuCenter::createMenu(SystemMenuAction::MenuType type, QWidget *parent)
{
    if (type >= SystemMenuAction::ForeginConstructBeginM)
        return createForeignMenu(type, parent);
    return createManagedMenu(type, parent);
}

bool SystemMenuCenter::isActionAvailable(SystemMenuAction::ActionType type) const
{
    // The hash is consulted only from 1000 up; a smaller value is answered by its range alone.
    return type < SystemMenuAction::ForeginConstructBeginA || m_actionConstructors.contains(type);
}

bool SystemMenuCenter::isMenuAvailable(SystemMenuAction::MenuType type) const
{
    return type < SystemMenuAction::ForeginConstructBeginM || m_menuConstructors.contains(type);
}

void SystemMenuCenter::registerActionConstructor(
    SystemMenuAction::ActionType type, ActionConstructor constructor)
{
    A_ASSERT(type >= SystemMenuAction::ForeginConstructBeginA);
    // A type registered twice keeps the later constructor, since insert replaces the value. An
    // empty one is never stored, which lets isActionAvailable rely on the key being present.
    if (constructor)
        m_actionConstructors.insert(type, std::move(constructor));
    else
        m_actionConstructors.remove(type);
    QOV_LOG_DEBUG << type << "registered.";
}

void SystemMenuCenter::registerMenuConstructor(
    SystemMenuAction::MenuType type, MenuConstructor constructor)
{
    A_ASSERT(type >= SystemMenuAction::ForeginConstructBeginM);
    if (constructor)
        m_menuConstructors.insert(type, std::move(constructor));
    else
        m_menuConstructors.remove(type);
}

QAction *SystemMenuCenter::createForeignAction(SystemMenuAction::ActionType type, QObject *parent)
{
    using SystemMenuAction::ForeginConstructBeginA;
    A_ASSERT(type >= ForeginConstructBeginA);
    // value() gives an empty function for a missing key, so one lookup both fetches and tests. The
    // copy also keeps the constructor alive if it changes its own registration while running.
    const ActionConstructor constructor = m_actionConstructors.value(type);
    if (!constructor) {
        QOV_LOG_CRITICAL << "createForeignAction:" << type << "is not available!";
        A_ASSERT(isActionAvailable(type));
        // A dead entry rather than null: callers add the result to their menus unchecked.
        auto *action = new QAction(parent);
        action->setEnabled(false);
        return action;
    }
    return constructor(parent);
}

CommonMenu *SystemMenuCenter::createForeignMenu(SystemMenuAction::MenuType type, QWidget *parent)
{
    using SystemMenuAction::ForeginConstructBeginM;
    A_ASSERT(type >= ForeginConstructBeginM);
    const MenuConstructor constructor = m_menuConstructors.value(type);
    if (!constructor) {
        QOV_LOG_CRITICAL << "createForeignMenu:" << type << "is not available!";
        A_ASSERT(isMenuAvailable(type));
        return emptyMenu(parent);
    }
    return constructor(parent);
}

CommonMenu *SystemMenuCenter::createManagedMenu(SystemMenuAction::MenuType type, QWidget *parent)
{
    switch (type) {
    case SystemMenuAction::ImportMenu:
        return createImportMenu(parent);
    case SystemMenuAction::TrackCellMenu: {
        A_ASSERT(trackState());
        TrackViewState *state = trackState();
        // A missing state, a null result and a result that is no CommonMenu all come out as null
        // here and lead to the empty menu.
        auto *menu = state ? qobject_cast<CommonMenu *>(state->createTrackCellControlMenu(parent))
                           : nullptr;
        return menu ? menu : emptyMenu(parent);
    }
    case SystemMenuAction::PianoCellMenu: {
        A_ASSERT(pianoState());
        SingPatternEditState *state = pianoState();
        auto *menu = state ? qobject_cast<CommonMenu *>(state->createPianoCellControlMenu(parent))
                           : nullptr;
        return menu ? menu : emptyMenu(parent);
    }
    case SystemMenuAction::RecentProject:
        return createRecentProjectMenu(parent);
    default:
        break;
    }
    // No menu is worth ending the program for: the caller gets an empty one.
    QOV_LOG_CRITICAL << "createManagedMenu: unsupported menu type" << type;
    return emptyMenu(parent);
}

CommonMenu *SystemMenuCenter::createImportMenu(QWidget *parent)
{
    A_ASSERT(trackState());
    TrackViewState *state = trackState();
    auto *menu = new CommonMenu(tr("导入"), parent);
    // Each item forwards its trigger as the given signal of the track view state; passing the
    // signal as a member pointer lets one lambda serve the three items. The state is the
    // connection's context, so the connection ends with it and the captured pointer is not used
    // afterwards. Without a state the item is still listed, but nothing is connected to it.
    const auto addItem = [menu, state](const QString &title, void (TrackViewState::*asked)()) {
        QAction *action = menu->addAction(title);
        if (state)
            connect(action, &QAction::triggered, state, [state, asked] { emit(state->*asked)(); });
    };
    addItem(tr("导入音频"), &TrackViewState::importAudioAsked);
    menu->addSeparator();
    addItem(tr("导入 MIDI"), &TrackViewState::importMidiAsked);
    addItem(tr("导入 UtaFormatix 数据格式"), &TrackViewState::importUfDataAsked);
    return menu;
}

CommonMenu *SystemMenuCenter::createRecentProjectMenu(QWidget *parent)
{
    auto *menu = new CommonMenu(tr("打开最近工程"), parent);
    fillRecentProjectMenu(menu);
    if (RecentProjectRecordManager *records = RecentProjectRecordManager::instance()) {
        // The menu is the context object, so a deleted menu stops listening and the captured
        // pointer is not used after it.
        connect(records, &RecentProjectRecordManager::recentProjectsChanged, menu,
            [menu] { fillRecentProjectMenu(menu); });
    }
    return menu;
}

void SystemMenuCenter::fillRecentProjectMenu(CommonMenu *menu)
{
    // Opening an item changes the list while that item is still delivering its trigger, so
    // old items go later instead of at once.
    for (QAction *old : menu->actions()) {
        // actions() returns a copy of the list, so removing here does not disturb the loop.
        // removeAction only detaches; the items made by addAction(title) are children of the menu
        // and must be deleted as well, while an action owned elsewhere is left to its owner.
        menu->removeAction(old);
        if (old->parent() == menu)
            old->deleteLater();
    }
    RecentProjectRecordManager *records = RecentProjectRecordManager::instance();
    const QList<RecentProjectRecord> list = records ? records->recentProjects()
                                                    : QList<RecentProjectRecord>();
    if (list.isEmpty()) {
        menu->addAction(tr("（空）"))->setEnabled(false);
        return;
    }
    for (const RecentProjectRecord &record : list) {
        QString title = record.projectName();
        // An ampersand in a menu title marks the next letter as its mnemonic. Doubling it shows it
        // literally: a project named A&B is stored as A&&B and displayed as A&B.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = menu->addAction(title);
        // Read while the menu is filled, so the enabled state dates from the last list change, not
        // from the moment the menu opens.
        action->setEnabled(record.exists());
        action->setProperty("path", record.path());
        connect(action, &QAction::triggered, action, [action] {
            const QString path = action->property("path").toString();
            A_ASSERT(!path.isEmpty());
            RIRProjectIO *io = RIRProjectIO::instance();
            if (!path.isEmpty() && io)
                io->loadProject(path);
        });
    }
}

SingPatternEditState *SystemMenuCenter::pianoState() const
{
    return SingPatternEditState::aliveObjectIfAny();
}

TrackViewState *SystemMenuCenter::trackState() const
{
    return TrackViewState::aliveObjectIfAny();
}

AudioPatternEditState *SystemMenuCenter::audioEditState() const
{
    return AudioPatternEditState::aliveObjectIfAny();
}

void SystemMenuCenter::registerPatternEditToolbar(PatternEditToolbar *toolbar)
{
    m_patternEditToolbar = toolbar;
}

PatternEditToolbar *SystemMenuCenter::pianoToolBar() const
{
    return m_patternEditToolbar.data();
}
