#include "Feature/SystemMenu/MainMenuBarArea.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QMetaEnum>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/SystemMenu/DefaultMenuCreator.h"
#include "Feature/SystemMenu/MainMenuCreator.h"

namespace {

// The arrow sits in the item's right padding, so it follows each title flush; only colour
// keys for the selected title, since the shorthand would drop the arrow.
const char kMenuBarStyle[] = R"(
QMenuBar {
    background-color: transparent;
    spacing: 14px;
}
QMenuBar::item {
    background-color: transparent;
    background-image: url(:/res/Feature/SystemMenu/down_normal_ico.svg);
    background-repeat: no-repeat;
    background-position: right center;
    padding: 0px 8px 0px 0px;
    font-size: 13px;
    color: rgba(255, 255, 255, 204);
}
QMenuBar::item:selected {
    background-color: transparent;
}
)";

} // namespace

MainMenuBarArea::MainMenuBarArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainMenuBarArea"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The application-wide bar comes first, so it exists before any window's own.
    DefaultMenuCreator::createMenuBar();

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mainMenuBar"));
    m_menuBar->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);

    const QMetaEnum categories = QMetaEnum::fromType<MainMenuCreator::Category>();
    for (int i = 0; i < categories.keyCount(); ++i) {
        const auto category = static_cast<MainMenuCreator::Category>(categories.value(i));
        // The area, not the bar, owns the menus.
        m_menuBar->addMenu(MainMenuCreator::createMenu(category, this));
    }
    // The items it styles are the menus' titles, so it goes on once they are in.
    m_menuBar->setStyleSheet(QString::fromLatin1(kMenuBarStyle));
    layout->addWidget(m_menuBar);
}

MainMenuBarArea::~MainMenuBarArea() = default;

// A native bar shows elsewhere and leaves the area empty; a bar drawn in the window (no
// global menu bar, as on Linux) needs its own room, or a fixed height of 0 would hide it.
QSize MainMenuBarArea::sizeHint() const
{
    if (!m_menuBar || m_menuBar->isNativeMenuBar())
        return {0, 0};
    return m_menuBar->sizeHint();
}

QSize MainMenuBarArea::minimumSizeHint() const
{
    return sizeHint();
}
