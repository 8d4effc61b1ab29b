#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "Base/Core/Task/Task.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSError.h"
#include "Component/Service/Synthesis/SynthesisStandinSuite.h"
#include "SVSStagedAnalytics.h"
#include "SVSTestSupport.h"

class SVSGroup;

namespace SVSRequestTest {

const QString kSynthesisRoute = QStringLiteral("/ai/svs/synthesize");
const QString kToken = QStringLiteral("tok-1");

// A token that never expires; no renewal.
class TestPermissionProvider : public IAIPermissionProvider
{
public:
    TestPermissionProvider();
    // As a renewal would, without a request.
    void setToken(const QString &token) { m_permission.token = token; }
    const AIPermission &aiPermission() const override { return m_permission; }
    SVSUpdatePermissionTask *createUpdateAIPermissionTask() override { return nullptr; }

private:
    AIPermission m_permission;
};

// One part of a posted multipart form.
struct FormPart
{
    QByteArray disposition;
    QByteArray body;
};

QList<FormPart> parseForm(const QByteArray &body);
// The body of the field part with that name, or none.
std::optional<QByteArray> formField(const QList<FormPart> &parts, const QByteArray &name);
// The file parts, as their file names and documents (Base64 of zstd of JSON undone).
QList<std::pair<QByteArray, QJsonObject>> formDocuments(const QList<FormPart> &parts);

// As the server encodes a parameter file.
QByteArray encodeParamFile(const QJsonObject &file);
QJsonObject decodeParamFile(const QByteArray &content);

// How a task ended: how often, and with what.
struct TaskEnd
{
    int count = 0;
    SVSError error;
};

// The stand-in as the AI server (routes and records cleared per test), a fresh home, staged
// analytics, short retry waits, a fake audio graph seam, and a scene whose singer's route is
// the stand-in's synthesis route. GUI thread only.
class SVSRequestSuite : public SynthesisStandinSuite
{
protected:
    void SetUp() override;
    void TearDown() override;

    SVSTestSupport::SVSScene &makeScene(
        const QList<SVSTestSupport::NoteSpec> &notes, const QString &routeUrl = QString());
    // A group of the scene's pattern, cut into pieces.
    std::unique_ptr<SVSGroup> makeGroup();
    // Starts the task as a queue stage would (deleting itself after finishing).
    std::shared_ptr<TaskEnd> start(Task<SVSError> *task);
    // Starts the task and waits for its end.
    TaskEnd run(Task<SVSError> *task, int timeoutMs = 20000);
    // GET of a stand-in URL with kToken as "token" (as a result's requester); the body.
    QByteArray fetch(const QString &url);
    // The recorded requests of the path.
    QList<StandinRequest> requestsFor(const QString &path);
    // Number of staged analytics events of the name.
    int eventCount(const QString &name) const;
    // Files below "TempDownloads" of the data folder.
    QStringList downloadedFiles() const;

    TestPermissionProvider m_provider;
    std::unique_ptr<SVSStagedAnalytics> m_analytics;
    std::unique_ptr<SVSTestSupport::FakeSingSegmentBackend> m_backend;
    std::unique_ptr<SVSTestSupport::SVSScene> m_scene;
};

} // namespace SVSRequestTest
