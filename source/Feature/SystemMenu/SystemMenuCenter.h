#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include "Feature/SystemMenu/SystemMenuAction.h"

class AudioPatternEditState;
class PatternEditToolbar;
class QAction;

// The application menu service: hands out actions with the application-wide caption,
// shortcut and effect. The effect is chosen by the current ActionFocus area when the action
// is triggered; the enabled state is read from that area when the action is made, so an
// action is meant for a menu built when it opens. GUI thread only.
class SystemMenuCenter : public QObject
{
    Q_OBJECT

public:
    explicit SystemMenuCenter(QObject *parent = nullptr);
    ~SystemMenuCenter() override;

    // Null during application teardown.
    static SystemMenuCenter *instance();

    // A new action of the type, owned by parent.
    QAction *createAction(SystemMenuAction::ActionType type, QObject *parent);

    static QString caption(SystemMenuAction::ActionType type);
    // The primary key of the type; shortcuts gives all of them (Delete also has Backspace).
    static QKeySequence shortcut(SystemMenuAction::ActionType type);
    static QList<QKeySequence> shortcuts(SystemMenuAction::ActionType type);
    // Whether triggering the type now would do something in the focused area of the piano
    // roll; true in the other areas, whose effects check for themselves.
    static bool isEnabled(SystemMenuAction::ActionType type);
    // Raises the focused editor's request for the type; nothing where the type means nothing.
    static void trigger(SystemMenuAction::ActionType type);

    // The audio editor's state, which the Audio area's requests go to; null without one.
    static AudioPatternEditState *audioEditState();

    // The toolbar through which the menu folds, unfolds and asks about the pattern editor;
    // kept guarded, so a deleted toolbar reads as none.
    void registerPatternEditToolbar(PatternEditToolbar *toolbar);
    PatternEditToolbar *patternEditToolbar() const;

private:
    // The arrangement's requests for the patterns on its timeline.
    static void triggerOnPatterns(SystemMenuAction::ActionType type);

    QPointer<PatternEditToolbar> m_patternEditToolbar;
};
