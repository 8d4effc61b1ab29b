#include "Test/Unit/DeveloperTools.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "Test/Unit/TestManager.h"
#include "Test/Unit/TestUnitDialog.h"
#include "Test/Unit/Units/Json/TestJsonMetaTypes.h"

namespace {

// Application-wide, so the shortcut works in the launch, login and studio windows alike.
class DialogShortcutFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Taken at the first widget it reaches, so it opens one dialog and goes no further.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()
            && DeveloperTools::isDialogShortcut(*static_cast<QKeyEvent *>(event))) {
            if (TestManager *manager = TestManager::instance())
                manager->showUnitTestDialog();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace DeveloperTools {

void install()
{
    TestJsonMetaTypes::registerMetaTypes();
    TestManager::installUnitTestDialog<TestUnitDialog>();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(new DialogShortcutFilter(app));
}

bool isDialogShortcut(const QKeyEvent &event)
{
    constexpr auto wanted = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    return event.key() == Qt::Key_T && !event.isAutoRepeat()
        && (event.modifiers() & ~Qt::KeypadModifier) == wanted;
}

} // namespace DeveloperTools
