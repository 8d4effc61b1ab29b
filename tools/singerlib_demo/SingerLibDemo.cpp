#include "SingerLibDemo.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTest>

#include "Base/Core/Animation/AnimationManager.h"
#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Core/Theme/ThemeHelper.h"
#include "Component/Plugin/Font/FontPlugin.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Plugin/Singer/SingerPlugin.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/Singer.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListBaseLabelShelf.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/LabelShelf/SingerLibListLabelButton.h"
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListFilterArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/BaseSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerDetailPanel.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerItemListContent.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibListWidget.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerLibSingerTrackCountIndicator.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerListArea.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerTitleButton.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/DemoMain.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"

namespace {

using qovtest::rectJson;
using qovtest::windowRect;

// Used twice in seedLibrary(): as the route that serves the file and in the address given to the
// API, so the two cannot drift apart.
const QString kLibraryRoute = QStringLiteral("/files/demo.singer");
// Indexed by track number in loadProject(), so every sing track needs an entry here.
const QString kColours[SingerLibDemo::kSingTrackCount]
    = {QStringLiteral("#B17EF3"), QStringLiteral("#4EA2F0"), QStringLiteral("#F4A070")};

// The saved mix the stand-in serves as user 7's library: seeds 1001 and 1002 on router 7.
QByteArray libraryFileBytes(QString *error)
{
    MixSingerLibrary library(QString::number(SingerLibDemo::kUid));
    SingerMixInfo info;
    info.id = -1;
    info.name = QStringLiteral("Demo Mix");
    info.head = 5;
    info.router = 7;
    info.state = SingerState::Saved;
    // Both number columns add up to 1 over the two seeds: 0.6 + 0.4 and 0.4 + 0.6.
    info.composition = {
        SingerCompositionInfo(1001, 0.6, 0.4, false), SingerCompositionInfo(1002, 0.4, 0.6, false)};
    library.saveSinger(LanguageNS::Language::CHN, {QStringLiteral("抒情")}, info);
    // saveFile() writes to a path, so the bytes take a detour through a temporary folder. They are
    // read before the folder is removed on return. An empty array means failure, which
    // seedLibrary() tests for.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.singer"));
    if (!library.saveFile(path, *error))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares the container's address with the area's three other lists; whatever matches none of
// them is reported as official.
QString sectionOf(const SingerListArea *area, const SingerItemListContent *content)
{
    if (content == area->voiceMixSingerContent())
        return QStringLiteral("mix");
    if (content == area->customMySingerContent())
        return QStringLiteral("my");
    if (content == area->customCollaborateSingerContent())
        return QStringLiteral("team");
    return QStringLiteral("official");
}

// "<name> <count>[ NEW <n>]" of a shown title.
QString titleLine(const SingerTitleButton *title)
{
    // isHidden() is true only for a label hidden itself, not for one whose parent is not shown
    // yet. Missing and hidden labels both give an empty text.
    const auto text = [title](const char *name) {
        const auto *label = title->findChild<QLabel *>(QLatin1String(name));
        return label && !label->isHidden() ? label->text() : QString();
    };
    // A title with name "A", count "3" and newCount " NEW 2 " becomes "A 3 NEW 2"; without the
    // last label it is "A 3".
    QString line = text("name") + QLatin1Char(' ') + text("count");
    if (!text("newCount").isEmpty())
        line += QLatin1Char(' ') + text("newCount").trimmed();
    return line;
}

} // namespace

// Theme, fonts, the optional design language and the model types are set up here, before show()
// builds any widget that could use them.
SingerLibDemo::SingerLibDemo(bool designLanguage)
{
    ThemeHelper::overrideSystemThemeToDark();
    FontPlugin::instance()->loadFontResource();
    if (designLanguage)
        qovtest::loadDesignInterfaceLanguage();
    AnimationManager::Start();
    MetaRegistry::registerMetaTypes();
}

// The project is unloaded first, while the token and the user are still set; after that both are
// cleared.
SingerLibDemo::~SingerLibDemo()
{
    if (RIRProjectIO *io = RIRProjectIO::instance())
        io->unloadCurrentProject();
    LoginPlugin::instance()->setTokenDataModel(nullptr);
    UserPlugin::instance()->setUserDataModel(nullptr);
    // An unset variable and one set to an empty value are different states, so the flag decides
    // between restoring and removing.
    if (m_hadServerUrl)
        qputenv("QOV_SERVER_URL", m_savedServerUrl);
    else
        qunsetenv("QOV_SERVER_URL");
}

QWidget *SingerLibDemo::window() const
{
    return m_studio;
}

// Searched for on each call and never cached, so it is null as long as there is no studio window.
SingerLibListWidget *SingerLibDemo::list() const
{
    return m_studio ? m_studio->findChild<SingerLibListWidget *>() : nullptr;
}

// Null for an index out of range, for a missing project and for a track that is not a sing track,
// which the dynamic cast filters out.
std::shared_ptr<SingTrack> SingerLibDemo::singTrack(int index) const
{
    Project *project = Project::instance();
    if (!project || index < 0 || index >= project->trackCount())
        return nullptr;
    return std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(index));
}

bool SingerLibDemo::startStandin()
{
    m_server = std::make_unique<StandinServer>();
    if (!m_server->start()) {
        note(QStringLiteral("the stand-in did not start: ") + m_server->errorString());
        // The error text is read before the server object is dropped.
        m_server.reset();
        return false;
    }
    // The login token goes over TLS only: the API is the stand-in's https listener.
    m_server->trustCaForLoopback();
    m_hadServerUrl = qEnvironmentVariableIsSet("QOV_SERVER_URL");
    m_savedServerUrl = qgetenv("QOV_SERVER_URL");
    qputenv("QOV_SERVER_URL",
        QStringLiteral("https://127.0.0.1:%1").arg(m_server->httpsPort()).toUtf8());
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);
    return true;
}

bool SingerLibDemo::signIn()
{
    QByteArray reply;
    const QByteArray body = QJsonDocument(QJsonObject {{"uid", kUid}, {"expiresInSecs", 3600}})
                                .toJson(QJsonDocument::Compact);
    if (!m_server->control("POST", QStringLiteral("/__standin/api/accounts"), body, 201, &reply)) {
        note(QStringLiteral("no stand-in account: ") + m_server->errorString());
        return false;
    }
    const QJsonObject account = QJsonDocument::fromJson(reply).object();
    auto *token = new LoginTokenDataModel;
    token->setToken(account.value("token").toString());
    token->setExpiration(account.value("expiration").toString());
    LoginPlugin::instance()->setTokenDataModel(token);
    auto *user = new UserDataModel;
    // The same uid as in the account request and in the library file, so login, user and library
    // belong together.
    user->setUid(int(kUid));
    UserPlugin::instance()->setUserDataModel(user);
    return true;
}

// Works in two steps: the file is first made available under its route, then the API is told its
// address for this user. In this order the address never points to a route that does not exist
// yet.
bool SingerLibDemo::seedLibrary()
{
    QString error;
    StandinRoute route;
    route.path = kLibraryRoute;
    route.headers = {{"Content-Type", "application/octet-stream"}};
    route.body = libraryFileBytes(&error);
    // An empty body means the library file could not be built. The note joins both error texts,
    // since either step may have failed.
    if (route.body.isEmpty() || !m_server->addRoute(route)) {
        note(QStringLiteral("the library file could not be served: ") + error
            + m_server->errorString());
        return false;
    }
    const QByteArray body = QJsonDocument(
        QJsonObject {{"uid", kUid}, {"file_url", m_server->httpUrl(kLibraryRoute).toString()}})
                                .toJson(QJsonDocument::Compact);
    if (!m_server->control("POST", QStringLiteral("/__standin/singer/file"), body, 200)) {
        note(QStringLiteral("the library address was not set: ") + m_server->errorString());
        return false;
    }
    return true;
}

// False only when the fetch itself fails or times out. Missing pictures are noted but still count
// as success, because the lists are there.
bool SingerLibDemo::fetchSingers()
{
    // Shared with the callback, which may still run after the wait below has timed out; a plain
    // local variable would be gone by then.
    auto code = std::make_shared<int>(-1);
    TaskQueue<int, QString> *queue = SingerPlugin::instance()->createFetchTask();
    // Connected before the queue is started, so even a fetch that finishes at once is not missed.
    queue->connectFinished(queue, [code](int result, const QString &) { *code = result; });
    queue->handle();
    // -1 stands for "not finished", 0 for success and larger codes for failure. After 20 seconds
    // without a result the note therefore reports code -1.
    if (!qovtest::waitUntil([code] { return *code >= 0; }, 20000) || *code != 0) {
        note(QStringLiteral("the singer fetch ended with code %1").arg(*code));
        return false;
    }
    // The pictures come after the lists; the pane repaints each as it arrives.
    const auto pictured = [] {
        for (const auto &singer : OfficialSinger::allOfficialSingers()) {
            // One singer without a picture is enough to keep waiting; with no official singers at
            // all the check passes at once.
            if (singer->head().isNull())
                return false;
        }
        return true;
    };
    if (!qovtest::waitUntil(pictured, 20000))
        note(QStringLiteral("not every official singer's picture arrived"));
    return true;
}

// Builds the project in memory from the default one and makes it current. show() calls it after
// the singers are fetched, as the tracks take their singers from the library and the singer list.
void SingerLibDemo::loadProject()
{
    RIRProjectIO *io = RIRProjectIO::instance();
    if (!io) {
        note(QStringLiteral("no project service"));
        return;
    }
    ProjectInfo info = defaultProjectInfo();
    info.duration = 16 * 1920;
    info.beatsPerBar = 4;
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false)};
    info.trackControlPanelW = 0;
    // Drops whatever tracks the default project brings, so that track indices match the loop
    // below.
    info.tracks.clear();
    // The project is the signed-in user's, so that its saved mix stays the library's entry.
    info.singerLibraryId = UserPlugin::instance() ? UserPlugin::instance()->getUid() : QString();
    const std::shared_ptr<MixSinger> mix = MixSingerLibrary::library()->getSinger(kMixId);
    if (!mix)
        note(QStringLiteral("the library holds no mix %1").arg(kMixId));
    // Track 0 sings with the saved mix, the others with singer 101. If the mix is missing, track 0
    // falls back to singer 101 as well. The names start at one: index 0 is "Voice 1".
    for (int i = 0; i < kSingTrackCount; ++i) {
        const SingerMixInfo singer
            = i == 0 && mix ? mix->info() : Singer::getSinger(SingerIndex(QString(), 101))->info();
        auto track
            = std::make_shared<SingTrackInfo>(kColours[i], singer, LanguageNS::Language::ENG);
        track->name = QStringLiteral("Voice %1").arg(i + 1);
        info.tracks.append(track);
    }
    // The old project is unloaded before the new one replaces it. Since the project is set
    // directly and not opened through the project service, the service's signal is emitted by hand
    // to tell its listeners.
    io->unloadCurrentProject();
    Project::changeProject(info);
    Q_EMIT io->projectLoaded();
}

// Finds the singer by id among the official items, brings it into view and opens its detail panel,
// first by a simulated move and then by a direct call if needed.
void SingerLibDemo::hoverDetailItem()
{
    SingerLibListWidget *pane = list();
    if (!pane)
        return;
    for (BaseSingerItem *item : pane->listArea()->officialSingerContent()->singerItemList()) {
        if (item->singer()->id() != kHoveredSinger)
            continue;
        // Scrolling moves the items, so events are processed before the mouse is sent to the
        // middle of this one.
        pane->listArea()->ensureWidgetVisible(item);
        settle();
        QTest::mouseMove(item, QPoint(item->width() / 2, item->height() / 2));
        settle();
        // Offscreen no pointer moves by itself: the item is told as its move handler would.
        if (!item->detailPanel() || !item->detailPanel()->isVisible())
            item->showDetailPanel();
        settle();
        // Checked again after the direct call, so a panel that still stays closed leaves a note.
        if (!item->detailPanel() || !item->detailPanel()->isVisible())
            note(QStringLiteral("Aurora Vale's detail panel did not open"));
        return;
    }
    note(QStringLiteral("Aurora Vale is not in the pane"));
}

// Delivers deferred deletions explicitly, because processEvents() alone does not run those posted
// at the current loop level. Handling one event can post others, hence several rounds. The 50 ms
// wait then gives short timers a chance to fire.
void SingerLibDemo::settle() const
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

// Each step relies on the ones before it: the sign-in needs the server, the fetch needs the
// account and the library address, and the project needs the fetched singers.
void SingerLibDemo::show()
{
    if (!startStandin() || !signIn() || !seedLibrary())
        return;
    // The result is not tested: a failed fetch leaves its note, and the window is built anyway.
    fetchSingers();
    CreateManager *create = CreateManager::instance();
    create->constructMainStudioWidget();
    m_studio = create->getMainStudioWidget();
    if (!m_studio) {
        note(QStringLiteral("the create manager built no studio window"));
        return;
    }
    // Loaded once the studio exists, so the widgets are there when the project signal goes out,
    // and before the window is first shown.
    loadProject();
    m_studio->showNormal();
    // Set after showNormal(), and the size is then waited for, since a window system may apply a
    // new geometry later than the call.
    m_studio->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    if (!qovtest::waitUntil(
            [this] { return m_studio->size() == QSize(kWindowWidth, kWindowHeight); }, 20000))
        note(QStringLiteral("the window is not %1x%2").arg(kWindowWidth).arg(kWindowHeight));
    if (!QTest::qWaitForWindowExposed(m_studio))
        note(QStringLiteral("the window was not exposed"));
    settle();
    hoverDetailItem();
}

// Clicks the button of the first style as a user would, and returns whether it ended up checked. A
// click toggling a label that was already selected would thus be reported as false.
bool SingerLibDemo::selectFirstStyleLabel()
{
    SingerLibListWidget *pane = list();
    if (!pane)
        return false;
    const auto buttons
        = pane->filterArea()->styleLabelShelf()->findChildren<SingerLibListLabelButton *>();
    if (buttons.isEmpty()) {
        note(QStringLiteral("the style shelf has no label"));
        return false;
    }
    // Starts with the first button found, which need not be the first style, as findChildren()
    // follows the object tree. The loop replaces it with the button whose label matches. value(0)
    // gives an empty string when there are no styles, where at(0) would assert.
    SingerLibListLabelButton *first = buttons.first();
    for (SingerLibListLabelButton *button : buttons) {
        if (button->label() == OfficialSinger::allStyles().value(0))
            first = button;
    }
    QTest::mouseClick(first, Qt::LeftButton);
    settle();
    if (!first->isChecked())
        note(QStringLiteral("a click did not select the label ") + first->label());
    return first->isChecked();
}

SingerLibDemo::Layout SingerLibDemo::layout() const
{
    Layout out;
    const QWidget *w = m_studio;
    SingerLibListWidget *pane = list();
    // Without the window or the pane the result stays empty, so layout() can be called after a
    // failed show().
    if (!w || !pane)
        return out;
    out.window = QRectF(QPointF(0, 0), QSizeF(w->size()));
    out.pane = windowRect(pane, w);
    const SingerLibSingerTrackCountIndicator *strip = pane->countWidget();
    out.countStrip = windowRect(strip, w);
    out.usedCells = strip->usedCount();
    const QPoint origin = strip->firstCellOrigin();
    // The cells are computed, not read from child widgets: 4 by 8 pixels every 8 pixels. Cell 3
    // starts 24 pixels right of cell 0, with a gap of 4 between neighbours.
    for (int i = 0; i < SingerLibSingerTrackCountIndicator::kCellCount; ++i)
        out.cells.append(QRectF(
            out.countStrip.topLeft() + QPointF(origin.x() + 8 * i, origin.y()), QSizeF(4, 8)));
    out.filterArea = windowRect(pane->filterArea(), w);
    for (auto *button :
        pane->filterArea()->styleLabelShelf()->findChildren<SingerLibListLabelButton *>()) {
        if (button->label() == OfficialSinger::allStyles().value(0)) {
            out.firstStyleLabel = windowRect(button, w);
            out.firstStyleLabelText = button->label();
            out.firstStyleLabelChecked = button->isChecked();
        }
    }
    const SingerListArea *area = pane->listArea();
    const QRectF viewport = windowRect(area->viewport(), w);
    // isVisibleTo() ignores whether the window itself is shown and does not notice scrolling, so
    // the overlap with the viewport is tested separately.
    if (area->emptySingerFrame()->isVisibleTo(w)) {
        const QRectF frame = windowRect(area->emptySingerFrame(), w);
        if (viewport.intersects(frame))
            out.items.append({QStringLiteral("空白声线"), QStringLiteral("empty"), frame, {}, {}});
    }
    for (const SingerTitleButton *title :
        {area->voiceMixTitleButton(), area->customTitleButton(), area->customMyTitleButton(),
            area->customCollaborateTitleButton(), area->officialTitleButton()}) {
        // Titles are not matched against the viewport, so sections scrolled out of sight are
        // listed too, unlike the items below.
        if (title->isVisibleTo(w))
            out.sectionTitles.append(titleLine(title));
    }
    for (const SingerItemListContent *content :
        {area->voiceMixSingerContent(), area->customMySingerContent(),
            area->customCollaborateSingerContent(), area->officialSingerContent()}) {
        QLayout *items = content->layout();
        for (int i = 0; i < items->count(); ++i) {
            // Layout entries without a widget, such as spacers, and widgets of other types both
            // come out of the cast as null and are skipped.
            auto *item = qobject_cast<BaseSingerItem *>(items->itemAt(i)->widget());
            if (!item || !item->isVisibleTo(w))
                continue;
            Item entry;
            entry.name = item->singer()->name();
            entry.section = sectionOf(area, content);
            entry.rect = windowRect(item, w);
            // The head is taken as the 74 pixel square at the item's top right corner. An item
            // from x = 100 to x = 300 has its head from 226 to 300.
            entry.head = QRectF(entry.rect.right() - 74, entry.rect.top(), 74, 74);
            // Restricted to direct children, so a label deeper inside the item is not mistaken for
            // its mark.
            for (const QLabel *mark :
                item->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (mark->text() == QLatin1String("NEW") && mark->isVisibleTo(w))
                    entry.newMark = windowRect(mark, w);
            }
            // Only what the list's viewport shows.
            if (viewport.intersects(entry.rect))
                out.items.append(entry);
        }
    }
    for (BaseSingerItem *item : area->officialSingerContent()->singerItemList()) {
        if (item->detailPanel() && item->detailPanel()->isVisible()) {
            // Goes through global coordinates, which works even if the panel is a window of its
            // own; mapTo() would need it to be a descendant of the studio window.
            const QPoint topLeft = w->mapFromGlobal(item->detailPanel()->mapToGlobal(QPoint(0, 0)));
            out.detailPanel = QRectF(topLeft, QSizeF(item->detailPanel()->size()));
        }
    }
    return out;
}

QJsonObject SingerLibDemo::toJson(const Layout &layout)
{
    QJsonArray items;
    for (const Item &item : layout.items) {
        items.append(QJsonObject {{"name", item.name}, {"section", item.section},
            {"rect", rectJson(item.rect)}, {"head", rectJson(item.head)},
            {"newMark", rectJson(item.newMark)}});
    }
    QJsonArray cells;
    for (const QRectF &cell : layout.cells)
        cells.append(rectJson(cell));
    return {{"window", rectJson(layout.window)}, {"pane", rectJson(layout.pane)},
        {"countStrip", rectJson(layout.countStrip)}, {"usedCells", layout.usedCells},
        {"cells", cells}, {"filterArea", rectJson(layout.filterArea)},
        {"firstStyleLabel", rectJson(layout.firstStyleLabel)},
        {"firstStyleLabelText", layout.firstStyleLabelText},
        {"firstStyleLabelChecked", layout.firstStyleLabelChecked}, {"items", items},
        {"detailPanel", rectJson(layout.detailPanel)},
        {"sectionTitles", QJsonArray::fromStringList(layout.sectionTitles)}};
}

QString SingerLibDemo::describe() const
{
    // Measured once, so all lines below describe the same moment.
    const Layout l = layout();
    QStringList lines;
    lines.append(qovtest::describeWindow(m_studio, l.pane));
    lines.append(QStringLiteral("sections: ") + l.sectionTitles.join(QStringLiteral("; ")));
    QStringList names;
    // Section and name joined by a colon, for example "mix:Demo Mix".
    for (const Item &item : l.items)
        names.append(item.section + QLatin1Char(':') + item.name);
    lines.append(QStringLiteral("items: ") + names.join(QStringLiteral(", ")));
    lines.append(QStringLiteral("track strip %1: %2 of 20 used")
                     .arg(qovtest::rectText(l.countStrip))
                     .arg(l.usedCells));
    lines.append(QStringLiteral("detail panel ") + qovtest::rectText(l.detailPanel));
    return lines.join(QLatin1Char('\n'));
}
