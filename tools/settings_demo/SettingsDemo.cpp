/*
 * Puts the real settings widgets into one chosen state at a time and measures what they show.
 * show() clears the previous scene, scripts the fake engine where the scene needs devices, opens
 * the window and waits until it is exposed. The scene it stores then decides which window is
 * grabbed, which parts of the layout are filled and how they are described, so those calls belong
 * after a successful show(). The settings dialog, the bridge mode and the studio widget provider
 * are shared through singletons, so their state outlasts a scene and is set anew or put back here.
 */
#include "SettingsDemo.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Settings/AudioDeviceChangedDialog/AudioDeviceChangedDialog.h"
#include "Feature/Settings/SettingsDialog.h"
#include "Feature/Settings/SettingsManager.h"
#include "Feature/Settings/SettingsPage.h"
#include "Feature/SystemMenu/MainMenuBarArea.h"
#include "support/DemoMain.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

using qovtest::childRect;
using qovtest::rectJson;
using qovtest::rectsJson;
using qovtest::rectText;
using qovtest::windowRect;

// The first name is scripted as the current output. The last repeats the text of kNewDevice as a
// separate literal, so the two have to change together.
const QStringList SettingsDemo::kOutputDevices {QStringLiteral("Built-in Audio"),
    QStringLiteral("HDMI Output"), QStringLiteral("USB Audio CODEC")};
const QString SettingsDemo::kNewDevice = QStringLiteral("USB Audio CODEC");

namespace {

// The top bar's strip.
const QColor kStrip(0x1A, 0x1B, 0x1F);
const QSize kDialogSize(760, 560);
const QSize kMenuWindowSize(520, 360);

std::vector<std::string> utf8List(const QStringList &names)
{
    std::vector<std::string> out;
    for (const QString &name : names)
        out.push_back(name.toStdString());
    return out;
}

// Empty when the page has no such box or hides it. isVisibleTo asks about the page alone, so the
// answer does not depend on the window being on screen.
QString comboText(const QWidget *page, const char *name)
{
    const auto *box = page->findChild<CommonComboBox *>(QString::fromLatin1(name));
    return box && box->isVisibleTo(page) ? box->currentText() : QString();
}

// Inside a combo box or the latency field: a part of that piece, not a piece of its own.
bool insideCompound(const QWidget *widget, const QWidget *page)
{
    // Starts at the parent, so a combo box or the latency field does not count as inside itself
    // and stays a piece.
    for (const QWidget *up = widget->parentWidget(); up && up != page; up = up->parentWidget()) {
        if (qobject_cast<const CommonComboBox *>(up)
            || up->objectName() == QLatin1String("delayCompWid"))
            return true;
    }
    return false;
}

double widestLine(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Walks all descendants of the page, not just its direct children, and keeps those that carry
// content of their own; rectangles are relative to window.
QList<SettingsDemo::Piece> piecesOf(const QWidget *page, const QWidget *window)
{
    QList<SettingsDemo::Piece> out;
    for (const QWidget *widget : page->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || insideCompound(widget, page))
            continue;
        SettingsDemo::Piece piece;
        // The text is reported but textWidth stays 0, so a width of 0 does not prove that a piece
        // has no text.
        if (const auto *box = qobject_cast<const CommonComboBox *>(widget)) {
            piece.text = box->currentText();
        } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            // Rich-text labels paint what the markup says; their plain text is close enough.
            piece.text = label->text();
            // A wrapping label breaks its lines by its own width, so the advance of its unbroken
            // text would say nothing; its textWidth stays 0.
            if (!label->wordWrap() && !piece.text.isEmpty())
                piece.textWidth = widestLine(label->font(), piece.text);
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            piece.text = button->text();
            if (!piece.text.isEmpty())
                piece.textWidth = widestLine(button->font(), piece.text);
        } else if (widget->objectName() != QLatin1String("delayCompWid")) {
            // Plain containers, frames and the like are dropped. The latency field passes with its
            // name, class and rectangle but no text.
            continue;
        }
        piece.name = widget->objectName();
        piece.className = QString::fromLatin1(widget->metaObject()->className());
        piece.rect = windowRect(widget, window);
        out.append(piece);
    }
    return out;
}

// Where a label's lines are painted, each at its font's advance, aligned as the label is.
QList<QRectF> labelLines(const QLabel *label, const QWidget *window)
{
    QList<QRectF> out;
    if (!label || !label->isVisibleTo(window))
        return out;
    const QFontMetricsF metrics(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    // contentsRect is in the label's own coordinates; shifting it by the label's place makes the
    // lines relative to the window.
    const QRectF box = QRectF(label->contentsRect()).translated(windowRect(label, window).topLeft());
    // The lines are taken as one block centred vertically: two lines of 20 in a box 60 high start
    // at 10 and 30.
    const double height = metrics.height() * lines.size();
    double top = box.top() + (box.height() - height) / 2;
    for (const QString &line : lines) {
        const double width = metrics.horizontalAdvance(line);
        // Left and right are the two cases told apart; a label without AlignRight is measured from
        // the left edge.
        const double left = label->alignment() & Qt::AlignRight ? box.right() - width : box.left();
        out.append(QRectF(left, top, width, metrics.height()));
        top += metrics.height();
    }
    return out;
}

} // namespace

SettingsDemo::SettingsDemo()
    : m_studio(std::make_unique<QWidget>())
{
    m_studio->setObjectName(QStringLiteral("demoStudioStandIn"));
}

// The provider set by show() holds a plain pointer to m_studio. It is replaced in this body,
// before the members are destroyed, so that nobody is handed a dead widget afterwards.
SettingsDemo::~SettingsDemo()
{
    hideAll();
    QOVBridgeWrapper::instance()->setPluginMode(false);
    ScreenUtils::setMainStudioWidgetProvider(
        [] { return CreateManager::instance()->getMainStudioWidget(); });
}

QList<SettingsDemo::Scene> SettingsDemo::scenes()
{
    return {Scene::Common, Scene::Audio, Scene::BridgeNotice, Scene::Upgrade, Scene::DeviceAlert,
        Scene::MenuBar};
}

QString SettingsDemo::stem(Scene scene)
{
    // Without a default label compilers can warn when a new scene lacks a stem; the empty return
    // below covers values outside the enum.
    switch (scene) {
    case Scene::Common:
        return QStringLiteral("common");
    case Scene::Audio:
        return QStringLiteral("audio");
    case Scene::BridgeNotice:
        return QStringLiteral("bridge_notice");
    case Scene::Upgrade:
        return QStringLiteral("upgrade");
    case Scene::DeviceAlert:
        return QStringLiteral("device_alert");
    case Scene::MenuBar:
        return QStringLiteral("menu_bar");
    }
    return {};
}

// Always returns false, so callers can write "condition || fail(...)" as their result. The prefix
// comes from m_scene, which must already be the new scene: "audio: not exposed".
bool SettingsDemo::fail(const QString &problem)
{
    m_problem = stem(m_scene) + QStringLiteral(": ") + problem;
    return false;
}

void SettingsDemo::hideAll()
{
    // The dialog is fetched from the manager and just hidden, so a later page scene can meet the
    // same object again.
    if (SettingsDialog *dialog = SettingsManager::instance()->dialog())
        dialog->hide();
    // Deletes itself once closed; deleted here at once, before the next scene.
    delete m_alert.data();
    if (m_fileMenu)
        m_fileMenu->close();
    // m_menuArea is a plain pointer and would dangle once the window is gone, so it is cleared by
    // hand; m_fileMenu is a QPointer and clears itself when its menu is destroyed.
    m_menuWindow.reset();
    m_menuArea = nullptr;
}

// The script is complete before the signal at the end goes out, so whoever reads the devices again
// in response finds the new lists. Current names and the block size are picked from the lists set
// beside them.
void SettingsDemo::scriptDevices()
{
    FakeEngine::configure([](FakeEngine::Script &s) {
        s.deviceTypes = {"ALSA", "Virtual"};
        s.currentDeviceType = "ALSA";
        s.inputDeviceNames = {"Built-in Microphone", "USB Audio CODEC"};
        s.currentInputDeviceName = "Built-in Microphone";
        s.outputDeviceNames = utf8List(kOutputDevices);
        s.currentOutputDeviceName = kOutputDevices.first().toStdString();
        s.outputChannelNames = {"Output 1 + 2", "Output 3 + 4"};
        s.currentOutputChannelsIndex = 0;
        s.hasSeparateInputsAndOutputs = true;
        // The device offers this single rate, so the project's 48000 Hz cannot be matched by
        // choosing another one.
        s.sampleRates = {kDeviceRate};
        s.currentDeviceSampleRate = kDeviceRate;
        s.samplesPerBlockList = {256, 512, 1024};
        s.samplesPerBlock = 512;
    });
    FakeEngine::setRecordDelay(50);
    // What the engine's notifier does after a device change: the front's lists follow.
    Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
}

bool SettingsDemo::show(Scene scene, int x, int y)
{
    hideAll();
    // Each time: the create manager puts its own provider in when it is made.
    CreateManager::instance();
    // Captures a plain pointer, valid as long as this object lives; the destructor puts the create
    // manager's provider back.
    ScreenUtils::setMainStudioWidgetProvider([studio = m_studio.get()] { return studio; });
    // Set before anything is shown, because fail() takes its prefix from it and window() chooses
    // by it.
    m_scene = scene;
    m_problem.clear();
    m_x = x;
    m_y = y;
    switch (scene) {
    case Scene::Common:
        return showPage(static_cast<int>(SettingsPage::Common), false);
    case Scene::Audio:
        return showPage(static_cast<int>(SettingsPage::Audio), false);
    case Scene::BridgeNotice:
        return showPage(static_cast<int>(SettingsPage::Audio), true);
    case Scene::Upgrade:
        return showPage(static_cast<int>(SettingsPage::Upgrade), false);
    case Scene::DeviceAlert:
        return showAlert();
    case Scene::MenuBar:
        return showMenuBar();
    }
    return false;
}

bool SettingsDemo::showPage(int page, bool bridgeActive)
{
    scriptDevices();
    RIRAudioGraphModel *graph = RIRAudioGraphModel::instance();
    graph->setProjectSampleRate(kProjectRate);
    // The rate box is inactive while the engine reloads for the new rate.
    if (!qovtest::waitUntil([graph] { return !graph->projectBackendReloading(); }))
        return fail(QStringLiteral("the engine did not finish its reload"));
    // The dialog centres itself over the studio window: one of its size at the position.
    m_studio->setGeometry(QRect(QPoint(m_x, m_y), kDialogSize));
    // Written for false as well, because the singleton keeps the mode from an earlier bridge
    // notice. The alert and menu bar scenes leave it as they find it.
    QOVBridgeWrapper::instance()->setPluginMode(bridgeActive);
    SettingsManager *manager = SettingsManager::instance();
    // The header does not declare SettingsPage, so the page arrives as an int and is cast back
    // here.
    manager->handleOpenSettings(static_cast<SettingsPage>(page));
    SettingsDialog *dialog = manager->dialog();
    if (!dialog)
        return fail(QStringLiteral("no dialog"));
    // Runs the event loop until the window is exposed or the wait times out; sizes and grabs taken
    // earlier could miss the final layout.
    if (!QTest::qWaitForWindowExposed(dialog))
        return fail(QStringLiteral("not exposed"));
    return dialog->currentPageWidget() != nullptr || fail(QStringLiteral("no page"));
}

bool SettingsDemo::showAlert()
{
    scriptDevices();
    // Has no parent. The QPointer turns null if the alert deletes itself, so the delete in
    // hideAll() cannot hit it twice.
    m_alert = new AudioDeviceChangedDialog;
    // Passes the new device alone; what the box then offers is read back through deviceList() for
    // the layout.
    m_alert->updateDeviceList({kNewDevice});
    m_alert->move(m_x, m_y);
    m_alert->show();
    return QTest::qWaitForWindowExposed(m_alert.data()) || fail(QStringLiteral("not exposed"));
}

bool SettingsDemo::showMenuBar()
{
    m_menuWindow = qovtest::makeDemoWindow(QStringLiteral("menu bar"), kMenuWindowSize, kStrip);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 8, 12, 0);
    m_menuArea = new MainMenuBarArea(column);
    layout->addWidget(m_menuArea);
    // Takes up the spare height, so the bar keeps its place at the top of the strip.
    layout->addStretch(1);
    qovtest::fillDemoWindow(m_menuWindow.get(), column);
    m_menuWindow->move(m_x, m_y);
    m_menuWindow->show();
    if (!QTest::qWaitForWindowExposed(m_menuWindow.get()))
        return fail(QStringLiteral("not exposed"));
    QMenuBar *bar = m_menuArea->menuBar();
    // value(0) yields null on an empty bar, where at(0) would assert. The first title is taken to
    // be 文件.
    QAction *file = bar->actions().value(0);
    m_fileMenu = file ? file->menu() : nullptr;
    if (!m_fileMenu)
        return fail(QStringLiteral("no 文件 menu"));
    // Opens the menu as choosing its title would. The wait below runs events, during which the
    // menu could vanish, hence the repeated null test on m_fileMenu.
    bar->setActiveAction(file);
    return qovtest::waitUntil([this] { return m_fileMenu && m_fileMenu->isVisible(); })
        || fail(QStringLiteral("文件 did not open"));
}

// The default covers the dialog's pages and also the time before the first scene, since m_scene
// starts as Common. Null when the scene's window does not exist, as after the alert has deleted
// itself.
QWidget *SettingsDemo::window() const
{
    switch (m_scene) {
    case Scene::DeviceAlert:
        return m_alert.data();
    case Scene::MenuBar:
        return m_menuWindow.get();
    default:
        return SettingsManager::instance()->dialog();
    }
}

QPixmap SettingsDemo::grab() const
{
    QWidget *window = this->window();
    if (!window)
        return {};
    // Renders the widget and its children rather than the screen, so a popup window is not in it.
    // A null grab is returned as it is, since nothing can be painted onto it.
    QPixmap shot = window->grab();
    if (m_scene != Scene::MenuBar || !m_fileMenu || shot.isNull())
        return shot;
    // The menu is a window of its own: painted into the grab where it popped up.
    QPainter painter(&shot);
    // Both positions are on the screen, so their difference is the place in the grab: a window at
    // (100, 80) and a menu at (112, 116) give (12, 36). What reaches past the window's edge is cut
    // off.
    painter.drawPixmap(m_fileMenu->pos() - window->pos(), m_fileMenu->grab());
    return shot;
}

SettingsDemo::Layout SettingsDemo::layout() const
{
    Layout out;
    const QWidget *window = this->window();
    if (!window)
        return out;
    // The origin is the window's own corner, not its place on the screen; the other rectangles are
    // relative to it too.
    out.window = QRectF(QPointF(0, 0), QSizeF(window->size()));
    switch (m_scene) {
    case Scene::DeviceAlert:
        fillAlertLayout(out);
        break;
    case Scene::MenuBar:
        fillMenuBarLayout(out);
        break;
    default:
        fillDialogLayout(out);
        break;
    }
    return out;
}

// Called through layout(), which has already returned if there is no dialog, so the pointer is not
// tested again.
void SettingsDemo::fillDialogLayout(Layout &out) const
{
    const SettingsDialog *dialog = SettingsManager::instance()->dialog();
    for (const SettingsPage type : {SettingsPage::Common, SettingsPage::Audio, SettingsPage::Upgrade}) {
        const QPushButton *button = dialog->pageButton(type);
        // The size before the append is this button's index: with the audio page checked, one
        // button is already listed and the result is 1. It stays -1 if none is checked.
        if (button->isChecked())
            out.checkedButton = int(out.pageButtons.size());
        out.pageButtons.append(windowRect(button, dialog));
    }
    const QWidget *page = dialog->currentPageWidget();
    if (!page)
        return;
    out.page = windowRect(page, dialog);
    out.pieces = piecesOf(page, dialog);
    // These names are looked up on whichever page is current; where a page lacks such a box the
    // string stays empty.
    out.deviceType = comboText(page, "audioTypeCon");
    out.inputDevice = comboText(page, "inputAudioNameCom");
    out.outputDevice = comboText(page, "outputAudioNameCom");
    out.sampleRate = comboText(page, "samplingCom");
    // A missing or hidden hint gives an empty list, which describe() reports as "hidden".
    out.hintLines = labelLines(page->findChild<QLabel *>(QStringLiteral("sampleRateMissLabel")), dialog);
    // "label" is a very general name, so it is looked up for the update page alone; the other
    // pages use the bridge logo's name.
    const QString logoName = m_scene == Scene::Upgrade ? QStringLiteral("label")
                                                       : QStringLiteral("audioBridgeLogoLabel");
    if (const auto *logo = page->findChild<QLabel *>(logoName); logo && logo->isVisibleTo(dialog))
        out.logo = windowRect(logo, dialog);
    if (const auto *notice = page->findChild<QLabel *>(QStringLiteral("audioBridgeTipsLabel"))) {
        // Keeps the notice's first line; value(0) gives an empty rectangle when the label is
        // hidden.
        const QList<QRectF> lines = labelLines(notice, dialog);
        out.noticeText = lines.value(0);
    }
}

void SettingsDemo::fillAlertLayout(Layout &out) const
{
    const QWidget *alert = m_alert.data();
    out.frame = childRect(alert, "contentFrame");
    // Without the box everything after it stays empty, the pieces included.
    const auto *box = alert->findChild<CommonComboBox *>(QStringLiteral("comboBox"));
    if (!box)
        return;
    out.combo = windowRect(box, alert);
    out.comboCurrent = box->currentText();
    out.comboItems = m_alert->deviceList();
    const auto *text = box->findChild<QLabel *>(QStringLiteral("ccbTextLbl"));
    out.comboText = labelLines(text, alert).value(0);
    // Starts from the painted text's rectangle and changes its width alone, so the new name can be
    // compared with the shown one even while another device is current.
    if (text && !out.comboText.isEmpty()) {
        out.newDeviceText = out.comboText;
        out.newDeviceText.setWidth(QFontMetricsF(text->font()).horizontalAdvance(kNewDevice));
    }
    out.comboArrow = childRect(alert, "ccbArrowLbl");
    out.pieces = piecesOf(alert, alert);
}

void SettingsDemo::fillMenuBarLayout(Layout &out) const
{
    const QMenuBar *bar = m_menuArea->menuBar();
    for (QAction *action : bar->actions()) {
        // Relative to the bar; mapTo moves the corner to the window, while the size needs no
        // change.
        const QRect local = bar->actionGeometry(action);
        out.titles.append(
            QRectF(bar->mapTo(m_menuWindow.get(), local.topLeft()), QSizeF(local.size())));
    }
    if (m_fileMenu && m_fileMenu->isVisible()) {
        // The same difference as in grab(), so this rectangle matches where the menu is painted.
        out.menu = QRectF(m_fileMenu->pos() - m_menuWindow->pos(), QSizeF(m_fileMenu->size()));
        // Counts the menu's actions, and separators are actions too.
        out.menuEntries = int(m_fileMenu->actions().size());
    }
}

// Every key is written for every scene; what a scene lacks appears with its empty value, so
// readers need not test for missing keys.
QJsonObject SettingsDemo::toJson(const Layout &layout)
{
    QJsonArray pieces;
    for (const Piece &piece : layout.pieces) {
        pieces.append(QJsonObject {{QStringLiteral("name"), piece.name},
            {QStringLiteral("class"), piece.className}, {QStringLiteral("rect"), rectJson(piece.rect)},
            {QStringLiteral("text"), piece.text}, {QStringLiteral("textWidth"), piece.textWidth}});
    }
    return QJsonObject {
        {QStringLiteral("window"), rectJson(layout.window)},
        {QStringLiteral("pageButtons"), rectsJson(layout.pageButtons)},
        {QStringLiteral("checkedButton"), layout.checkedButton},
        {QStringLiteral("page"), rectJson(layout.page)},
        {QStringLiteral("pieces"), pieces},
        {QStringLiteral("deviceType"), layout.deviceType},
        {QStringLiteral("inputDevice"), layout.inputDevice},
        {QStringLiteral("outputDevice"), layout.outputDevice},
        {QStringLiteral("sampleRate"), layout.sampleRate},
        {QStringLiteral("hintLines"), rectsJson(layout.hintLines)},
        {QStringLiteral("logo"), rectJson(layout.logo)},
        {QStringLiteral("noticeText"), rectJson(layout.noticeText)},
        {QStringLiteral("frame"), rectJson(layout.frame)},
        {QStringLiteral("combo"), rectJson(layout.combo)},
        {QStringLiteral("comboText"), rectJson(layout.comboText)},
        {QStringLiteral("newDeviceText"), rectJson(layout.newDeviceText)},
        {QStringLiteral("comboCurrent"), layout.comboCurrent},
        {QStringLiteral("comboItems"), QJsonArray::fromStringList(layout.comboItems)},
        {QStringLiteral("comboArrow"), rectJson(layout.comboArrow)},
        {QStringLiteral("titles"), rectsJson(layout.titles)},
        {QStringLiteral("menu"), rectJson(layout.menu)},
        {QStringLiteral("menuEntries"), layout.menuEntries},
    };
}

QString SettingsDemo::describe() const
{
    // Measured afresh on each call, so the text tells the window's present state, not the one at
    // show().
    const Layout l = layout();
    QString text = QStringLiteral("%1: window %2").arg(stem(m_scene), rectText(l.window));
    switch (m_scene) {
    case Scene::DeviceAlert:
        // The three strings go in with one arg() call, so a percent sign in a device name is not
        // taken for a placeholder.
        text += QStringLiteral("; device box %1 showing \"%2\" of %3")
                    .arg(rectText(l.combo), l.comboCurrent, l.comboItems.join(QStringLiteral(", ")));
        break;
    case Scene::MenuBar:
        text += QStringLiteral("; %1 titles; 文件 open at %2 with %3 entries")
                    .arg(l.titles.size())
                    .arg(rectText(l.menu))
                    .arg(l.menuEntries);
        break;
    default:
        text += QStringLiteral("; button %1 checked; page %2; %3 pieces")
                    .arg(l.checkedButton)
                    .arg(rectText(l.page))
                    .arg(l.pieces.size());
        // Left out for the bridge notice, although that scene opens the audio page as well.
        if (m_scene == Scene::Audio)
            text += QStringLiteral("; type \"%1\", input \"%2\", output \"%3\", rate %4, hint %5")
                        .arg(l.deviceType, l.inputDevice, l.outputDevice, l.sampleRate,
                            l.hintLines.isEmpty() ? QStringLiteral("hidden") : QStringLiteral("shown"));
        if (!l.logo.isEmpty())
            text += QStringLiteral("; logo %1").arg(rectText(l.logo));
        break;
    }
    return text;
}
