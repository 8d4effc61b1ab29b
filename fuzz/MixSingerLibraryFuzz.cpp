// The content of a voice-mix library file ("custom.singer"), as found inside its envelope;
// the envelope itself has its own entry.
#include <QJsonDocument>
#include <QJsonObject>

#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/MixSinger.h"
#include "support/FuzzSupport.h"

// Reads the input as library content, checks that the result agrees with itself, then saves it to
// JSON, reads that back and compares the two libraries. Rejected input stops after the first read,
// so the round trip runs on accepted content only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Starts true, so a rejection shows only if the reader itself sets it to false.
    bool success = true;
    const MixSingerLibrary library
        = MixSingerLibrary::fromContent(qovfuzz::bytes(data, size), success);
    QOV_FUZZ_CHECK(!library.modified());
    if (!success) {
        // A rejected read must leave no id, singers or favorite seeds behind.
        QOV_FUZZ_CHECK(library.id().isEmpty() && library.singerCount() == 0);
        QOV_FUZZ_CHECK(library.favoriteSeeds().isEmpty());
        return 0;
    }
    QOV_FUZZ_CHECK(library.getAllSingerId().size() == library.singerCount());
    for (const qint64 id : library.getAllSingerId()) {
        const std::shared_ptr<MixSinger> singer = library.getSinger(id);
        // The null test comes first because the other two conditions dereference the singer.
        QOV_FUZZ_CHECK(singer && singer->id() == id && singer->group() == library.id());
    }

    // What is read is written back and read again unchanged.
    QJsonObject content {{QStringLiteral("version"), MixSingerLibrary::kContentVersion}};
    QOV_FUZZ_CHECK(library.saveV1(content));
    // Starts false, so the check below passes only if the second read reports success itself.
    bool again = false;
    const MixSingerLibrary back = MixSingerLibrary::fromContent(
        QJsonDocument(content).toJson(QJsonDocument::Compact), again);
    QOV_FUZZ_CHECK(again);
    QOV_FUZZ_CHECK(back.id() == library.id() && back.save_count() == library.save_count());
    QOV_FUZZ_CHECK(back.getAllSingerId() == library.getAllSingerId());
    QOV_FUZZ_CHECK(back.favoriteSeeds() == library.favoriteSeeds());
    // The id lists matched above, so the same ids are looked up in both libraries.
    for (const qint64 id : library.getAllSingerId()) {
        const SingerMixInfo &a = library.getSinger(id)->info();
        const SingerMixInfo &b = back.getSinger(id)->info();
        QOV_FUZZ_CHECK(a.name == b.name && a.head == b.head && a.router == b.router);
        QOV_FUZZ_CHECK(a.composition.size() == b.composition.size());
        QOV_FUZZ_CHECK(library.getSinger(id)->labels() == back.getSinger(id)->labels());
    }
    return 0;
}
