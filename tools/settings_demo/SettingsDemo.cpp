#include "SettingsDemo.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "Feature/Settings/SettingsDialog.h"
#include "Feature/Settings/SettingsManager.h"
#include "Feature/Settings/SettingsPage.h"
#include "Feature/SystemMenu/MainMenuBarArea.h"
#include "support/DemoMain.h"
#include "support/QtWaiters.h"

namespace settingsdemo {

namespace {

// The top bar's strip.
const QColor kStrip(0x1A, 0x1B, 0x1F);

} // namespace

bool showMenuBar(MenuBarScene *scene, int x, int y)
{
    scene->window = qovtest::makeDemoWindow(QStringLiteral("menu bar"), QSize(520, 360), kStrip);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 8, 12, 0);
    scene->area = new MainMenuBarArea(column);
    layout->addWidget(scene->area);
    layout->addStretch(1);
    qovtest::fillDemoWindow(scene->window.get(), column);
    scene->window->move(x, y);
    scene->window->show();
    if (!QTest::qWaitForWindowExposed(scene->window.get()))
        return false;
    QMenuBar *bar = scene->area->menuBar();
    for (QAction *action : bar->actions()) {
        const QRect local = bar->actionGeometry(action);
        scene->titles.append(QRectF(bar->mapTo(scene->window.get(), local.topLeft()), local.size()));
    }
    QAction *file = bar->actions().value(0);
    scene->fileMenu = file ? file->menu() : nullptr;
    if (!scene->fileMenu)
        return false;
    bar->setActiveAction(file);
    if (!qovtest::waitUntil([scene] { return scene->fileMenu->isVisible(); }))
        return false;
    const QPoint at = scene->fileMenu->pos() - scene->window->pos();
    scene->menu = QRectF(at, scene->fileMenu->size());
    return true;
}

QPixmap grabMenuBar(const MenuBarScene &scene)
{
    QPixmap window = scene.window->grab();
    if (!scene.fileMenu || window.isNull())
        return window;
    QPainter painter(&window);
    painter.drawPixmap(scene.menu.topLeft(), scene.fileMenu->grab());
    return window;
}

QPixmap grabSettingsPage(int page)
{
    SettingsManager *manager = SettingsManager::instance();
    if (!manager)
        return {};
    manager->handleOpenSettings(static_cast<SettingsPage>(page));
    SettingsDialog *dialog = manager->dialog();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        return {};
    return dialog->grab();
}

bool grabAll(const QString &folder)
{
    QDir().mkpath(folder);
    bool ok = true;
    {
        MenuBarScene scene;
        ok = showMenuBar(&scene, 40, 40)
            && grabMenuBar(scene).save(QDir(folder).filePath(QStringLiteral("menu_bar.png")));
        if (scene.fileMenu)
            scene.fileMenu->close();
    }
    const struct
    {
        SettingsPage page;
        const char *stem;
    } pages[] = {{SettingsPage::Common, "common"}, {SettingsPage::Audio, "audio"},
        {SettingsPage::Upgrade, "upgrade"}};
    for (const auto &p : pages) {
        const QPixmap grab = grabSettingsPage(static_cast<int>(p.page));
        ok = !grab.isNull() && grab.save(QDir(folder).filePath(QString::fromLatin1(p.stem) + ".png"))
            && ok;
    }
    return ok;
}

} // namespace settingsdemo
