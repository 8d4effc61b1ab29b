#include "SVSRequestTestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <limits>

#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "support/QtWaiters.h"

namespace SVSRequestTest {

TestPermissionProvider::TestPermissionProvider()
{
    m_permission.token = kToken;
    m_permission.expire = std::numeric_limits<qint64>::max();
}

QList<FormPart> parseForm(const QByteArray &body)
{
    // The boundary is fixed here instead of being read from the request's headers, so a body
    // posted with a different boundary gives an empty list.
    const QByteArray delimiter = "--boundary_.oOo._7PNd+UDP4O1rMjDPLoQ/OIhPbEJ/AQO+";
    QList<FormPart> parts;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype start = at + delimiter.size();
        // The closing delimiter is followed by "--", which tells it from one that opens another
        // part.
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf(delimiter, start);
        if (next < 0)
            break;
        // "\r\n" head "\r\n\r\n" body "\r\n"
        const QByteArray chunk = body.mid(start + 2, next - start - 4);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        FormPart part;
        // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes. The header name
        // is matched in any case, while its value keeps its own.
        for (const QByteArray &line : chunk.left(split).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:"))
                part.disposition = trimmed.mid(int(strlen("content-disposition:"))).trimmed();
        }
        part.body = chunk.mid(split + 4);
        parts.append(part);
        // The delimiter that ended this part also opens the next one, so the scan resumes on it
        // and not behind it.
        at = next;
    }
    return parts;
}

std::optional<QByteArray> formField(const QList<FormPart> &parts, const QByteArray &name)
{
    for (const FormPart &part : parts) {
        // The whole disposition must match, so a part that also carries a file name is passed
        // over. With duplicate names the first part wins.
        if (part.disposition == "form-data; name=\"" + name + '"')
            return part.body;
    }
    return std::nullopt;
}

QList<std::pair<QByteArray, QJsonObject>> formDocuments(const QList<FormPart> &parts)
{
    QList<std::pair<QByteArray, QJsonObject>> documents;
    const QByteArray prefix = "form-data; name=file; filename=";
    for (const FormPart &part : parts) {
        if (!part.disposition.startsWith(prefix))
            continue;
        // The name ends at the first ';', which drops any parameters after it.
        const QByteArray fileName = part.disposition.mid(prefix.size()).split(';').first();
        documents.append({fileName, decodeParamFile(part.body)});
    }
    return documents;
}

QByteArray encodeParamFile(const QJsonObject &file)
{
    return ZstdUtils::zstdCompress(
        QJsonDocument(file).toJson(QJsonDocument::Compact), ZstdUtils::None)
        .toBase64();
}

QJsonObject decodeParamFile(const QByteArray &content)
{
    // Undoes encodeParamFile() in reverse order: Base64, then zstd, then JSON. Content that does
    // not parse as a JSON object comes back as an empty object.
    return QJsonDocument::fromJson(
        ZstdUtils::zstdDecompress(QByteArray::fromBase64(content), ZstdUtils::None))
        .object();
}

void SVSRequestSuite::SetUp()
{
    SynthesisStandinSuite::SetUp();
    // A fatal assertion in the base only returns from the base's own SetUp(), so it has to be
    // checked for here.
    if (HasFatalFailure())
        return;
    // A first retry that waits 0.5 s at scale 1.0 waits 10 ms at 0.02.
    SVSRetry::setDelayScaleForTests(0.02);
    m_analytics = std::make_unique<SVSStagedAnalytics>();
    ASSERT_TRUE(m_analytics->isOn());
    m_backend = std::make_unique<SVSTestSupport::FakeSingSegmentBackend>();
}

void SVSRequestSuite::TearDown()
{
    m_scene.reset();
    m_backend.reset();
    m_analytics.reset();
    // The scale outlives the fixture, so it is put back for later tests.
    SVSRetry::setDelayScaleForTests(1.0);
}

SVSTestSupport::SVSScene &SVSRequestSuite::makeScene(
    const QList<SVSTestSupport::NoteSpec> &notes, const QString &routeUrl)
{
    // The old scene is destroyed before its successor is built; the assignment below alone would
    // let both exist for a moment. References from earlier calls end here.
    m_scene.reset();
    SVSTestSupport::SceneOptions options;
    options.routeUrl
        = routeUrl.isEmpty() ? server().httpsUrl(kSynthesisRoute).toString() : routeUrl;
    options.notes = notes;
    m_scene = std::make_unique<SVSTestSupport::SVSScene>(options);
    return *m_scene;
}

std::unique_ptr<SVSGroup> SVSRequestSuite::makeGroup()
{
    auto group = std::make_unique<SVSGroup>(m_scene->track(), m_scene->pattern());
    if (group->pieces().isEmpty())
        group->resetNotes();
    return group;
}

std::shared_ptr<TaskEnd> SVSRequestSuite::start(Task<SVSError> *task)
{
    auto end = std::make_shared<TaskEnd>();
    task->setAutoDelete(true);
    // Connected before handle(), so that an end reported from within handle() is counted too. The
    // shared record outlives the task, which deletes itself.
    task->connectFinished(task, [end](const SVSError &error) {
        ++end->count;
        end->error = error;
    });
    task->handle();
    return end;
}

TaskEnd SVSRequestSuite::run(Task<SVSError> *task, int timeoutMs)
{
    // Taken before the start, because the raw pointer may dangle as soon as the task has finished.
    QPointer<QObject> alive(task);
    const std::shared_ptr<TaskEnd> end = start(task);
    EXPECT_TRUE(qovtest::waitUntil([&] { return end->count > 0; }, timeoutMs));
    // Disposed of after its one end.
    EXPECT_TRUE(qovtest::waitUntil([&] { return alive.isNull(); }));
    return *end;
}

QByteArray SVSRequestSuite::fetch(const QString &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request {QUrl(url)};
    request.setRawHeader("token", kToken.toUtf8()); // the stand-in's results go to their requester
    request.setSslConfiguration(server().sslConfiguration());
    QNetworkReply *reply = network.get(request);
    EXPECT_TRUE(qovtest::waitUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

QList<StandinRequest> SVSRequestSuite::requestsFor(const QString &path)
{
    QList<StandinRequest> found;
    for (const StandinRequest &request : server().requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

int SVSRequestSuite::eventCount(const QString &name) const
{
    return int(m_analytics->events(name).size());
}

QStringList SVSRequestSuite::downloadedFiles() const
{
    QStringList files;
    // The walk starts one level above the compose audio folder, so files in its sibling folders
    // count too, hidden ones included. Empty folders do not.
    QDirIterator it(QFileInfo(FileManager::getTempComposeAudioFolderPath()).path(),
        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace SVSRequestTest
