#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "Component/Service/OSS/OssFixture.h"
#include "Component/Service/TempoDetect/TempoDetectResult.h"

// What one tempo job led to.
struct TempoJobOutcome
{
    int finishes = 0;
    TempoDetectResult result;
    QString error;
    bool deleted = false; // the job was gone after its finish
};

// The stand-in as product API, storage, push channel and AI tools; user 7 signed in, the push
// channel connected, the tempo service's record empty and a short push wait limit.
class TempoDetectStandinFixture : public OssFixture
{
protected:
    static constexpr qint64 kUid = 7;

    void SetUp() override;
    void TearDown() override;

    // Runs one job to its finish.
    TempoJobOutcome runJob(const QString &audioPath, const QString &uid = QString::number(kUid));

    // A click track (clicks every 60 / bpm seconds) as a 16-bit WAV in the home folder.
    QString writeClickTrack(const QString &name, double bpm, double seconds);

    // Sets the AI tools' mode for tempo jobs ("push", "ready", "both", "fail", "silent").
    void setMode(const QString &mode, const QString &reason = {});
    // Every tempo job the stand-in accepted.
    QJsonArray jobs();
    // Pushes a custom message to user 7 and waits until the program received it.
    void push(const QJsonObject &message);
    // A test route serving body at path; its https address.
    QString serve(const QString &path, const QByteArray &body);
    // Requests whose path starts with prefix.
    int requestCount(const QString &method, const QString &prefix);
    // A usable access record whose router is router.
    void useRouter(const QString &router);

    QString cacheFolder() const;

private:
    QByteArray m_savedImUrl;
    bool m_hadImUrl = false;
};
