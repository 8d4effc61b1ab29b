/*
 * Tests PackageManifest along the path an update takes: parsing the JSON, checking the signature
 * over its bytes, comparing the package file and finally comparing the unpacked folder. The
 * helpers build one good manifest from fixed contents, and nearly every refusal is that manifest
 * or its folder with a single thing changed, so a case fails for its own reason.
 */
#include "Platform/CodeSignature/PackageManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "Platform/CodeSignature/SigningKeys.h"
#include "support/TestFiles.h"

namespace {

// Gives 64 lowercase hex digits, the form in which the manifest carries digests.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QJsonObject fileEntry(const QString &path, const QByteArray &content)
{
    return {{"path", path}, {"size", static_cast<double>(content.size())},
        {"sha256", sha256Hex(content)}};
}

// The package of these tests: two files, one in a folder, and an empty folder.
const QByteArray kScript = "#!/bin/sh\necho update\n";
const QByteArray kProgram = "program bytes";
const QByteArray kZip = "PK zip bytes";

// Returns a new object on each call, so a case can change its copy without affecting the others.
// "App.app" is not listed as a folder; it only follows from the paths inside it.
QJsonObject manifestObject()
{
    return {{"format", 1}, {"version", "1.9.0"},
        {"package",
            QJsonObject {{"size", static_cast<double>(kZip.size())}, {"sha256", sha256Hex(kZip)}}},
        {"files",
            QJsonArray {fileEntry("updater.sh", kScript), fileEntry("App.app/run", kProgram)}},
        {"folders", QJsonArray {"App.app/Empty"}}};
}

QByteArray bytesOf(const QJsonObject &object)
{
    // The same object gives the same bytes each time, which matters because signatures cover the
    // bytes and not the parsed content.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

using qovtest::writeFile;

} // namespace

TEST(PackageManifest, ReadsTheSignedListAndItsPackage)
{
    const auto manifest = PackageManifest::parse(bytesOf(manifestObject()));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version(), "1.9.0");
    EXPECT_EQ(manifest->packageSizeBytes(), kZip.size());
    // The manifest holds the digest as hex text, while the parsed value is the raw 32 bytes.
    EXPECT_EQ(
        manifest->packageSha256(), QCryptographicHash::hash(kZip, QCryptographicHash::Sha256));
    ASSERT_EQ(manifest->files().size(), 2);
    EXPECT_EQ(manifest->files().at(1).path, "App.app/run");
    EXPECT_EQ(manifest->files().at(1).sizeBytes, kProgram.size());
    // Listed folders and those on the way to a listed entry.
    EXPECT_EQ(manifest->folders(), QSet<QString>({"App.app", "App.app/Empty"}));
}

TEST(PackageManifest, RefusesWhatIsNoManifestOrCouldLeaveTheFolder)
{
    using Change = std::function<void(QJsonObject &)>;
    // Appends one entry to the two good files, leaving the rest of the manifest valid. The inner
    // lambda copies its values because it runs after this call's reference arguments are gone.
    auto withFile = [](const QJsonValue &path, const QJsonValue &size, const QJsonValue &digest) {
        return Change([=](QJsonObject &m) {
            QJsonArray files = m.value("files").toArray();
            files.append(QJsonObject {{"path", path}, {"size", size}, {"sha256", digest}});
            m.insert("files", files);
        });
    };
    // A well-formed digest, so the path and size cases can't be refused because of it.
    const QString digest = sha256Hex("x");
    const struct
    {
        const char *name;
        Change change;
    } cases[] = {
        {"other format", [](QJsonObject &m) { m.insert("format", 2); }},
        {"format as text", [](QJsonObject &m) { m.insert("format", "1"); }},
        {"no version", [](QJsonObject &m) { m.remove("version"); }},
        {"empty version", [](QJsonObject &m) { m.insert("version", ""); }},
        {"no package", [](QJsonObject &m) { m.remove("package"); }},
        {"short package digest",
            [&](QJsonObject &m) {
                // One hex digit short of the 64 that SHA-256 needs.
                m.insert("package", QJsonObject {{"size", 1}, {"sha256", digest.left(63)}});
            }},
        {"package digest not hex",
            [&](QJsonObject &m) {
                // Right length, but "g" is no hex digit. The digest is copied first because
                // replace changes the string in place.
                m.insert("package",
                    QJsonObject {{"size", 1}, {"sha256", QString(digest).replace(0, 1, "g")}});
            }},
        {"no files", [](QJsonObject &m) { m.remove("files"); }},
        {"folders not a list", [](QJsonObject &m) { m.insert("folders", "App.app"); }},
        {"absolute path", withFile("/etc/passwd", 1, digest)},
        {"parent part", withFile("App.app/../../x", 1, digest)},
        {"dot part", withFile("./x", 1, digest)},
        {"empty part", withFile("a//x", 1, digest)},
        {"trailing slash", withFile("a/", 1, digest)},
        {"backslash", withFile("a\\..\\x", 1, digest)},
        {"control character", withFile("a\nb", 1, digest)},
        {"path too long", withFile(QString(2000, 'a'), 1, digest)},
        {"path no string", withFile(7, 1, digest)},
        {"negative size", withFile("x", -1, digest)},
        {"fractional size", withFile("x", 1.5, digest)},
        {"size as text", withFile("x", "1", digest)},
        {"size beyond the limit", withFile("x", 8.0 * 1024 * 1024 * 1024, digest)},
        {"file listed twice", withFile("updater.sh", 1, digest)},
        {"file where a folder is", withFile("App.app", 1, digest)},
        {"file where a listed folder is", withFile("App.app/Empty", 1, digest)},
        {"bad folder path", [](QJsonObject &m) { m.insert("folders", QJsonArray {"../outside"}); }},
        {"deep paths that imply too many folders",
            [](QJsonObject &m) {
                QJsonArray files;
                // Each path starts with its own number and nests 500 folders below it, so each
                // file implies 501 folders and all 100 imply 50,100. A path is at most 1004
                // characters long, about half of the one refused above for its length.
                for (int i = 0; i < 100; ++i) {
                    files.append(fileEntry(
                        QString::number(i) + "/" + QString("a/").repeated(500) + "f", "x"));
                }
                m.insert("files", files);
            }},
    };
    for (const auto &c : cases) {
        QJsonObject object = manifestObject();
        c.change(object);
        QString error;
        EXPECT_FALSE(PackageManifest::parse(bytesOf(object), &error)) << c.name;
        // A refusal must come with a reason for the caller.
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    EXPECT_FALSE(PackageManifest::parse("not json"));
    EXPECT_FALSE(PackageManifest::parse("[1, 2]"));
    EXPECT_FALSE(PackageManifest::parse({}));
    // Leading spaces are valid JSON whitespace, so what follows them would still parse; the byte
    // limit alone has to refuse this input.
    EXPECT_FALSE(PackageManifest::parse(
        QByteArray(PackageManifest::kMaxManifestBytes + 1, ' ') + bytesOf(manifestObject())));
}

TEST(PackageManifest, CountsOnlyThePublishersSignatureOverTheContextAndTheBytes)
{
    ASSERT_GE(sodium_init(), 0);
    const qovtest::KeyPair publisher = qovtest::makeKeyPair();
    const qovtest::KeyPair stranger = qovtest::makeKeyPair();
    const QByteArray manifest = bytesOf(manifestObject());
    // The signature is made over signedMessage(manifest), which adds a context to the bytes, and
    // not over the manifest itself.
    const QByteArray good
        = qovtest::sign(PackageManifest::signedMessage(manifest), publisher.secretKey);
    // The space added in the changed case leaves the JSON meaning the same, which shows that the
    // exact bytes count. The shortened and lengthened signatures miss the 64 bytes by one each.
    const struct
    {
        const char *name;
        QByteArray manifest;
        QByteArray signature;
        bool valid;
    } cases[] = {
        {"publisher", manifest, good, true},
        {"no signature", manifest, {}, false},
        {"stranger", manifest,
            qovtest::sign(PackageManifest::signedMessage(manifest), stranger.secretKey), false},
        // A signature over the bare bytes, as beside the updater program, is no manifest's.
        {"without the context", manifest, qovtest::sign(manifest, publisher.secretKey), false},
        {"manifest changed after signing", bytesOf(manifestObject()) + " ", good, false},
        {"short signature", manifest, good.left(63), false},
        {"signature with trailing bytes", manifest, good + "\n", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            PackageManifest::verifySignature(c.manifest, c.signature, publisher.publicKey), c.valid)
            << c.name;
        // Every manifest in the table parses, so here the signature alone decides whether
        // fromSigned returns one.
        EXPECT_EQ(
            PackageManifest::fromSigned(c.manifest, c.signature, publisher.publicKey).has_value(),
            c.valid)
            << c.name;
    }
    // A key one byte short of 32 is refused, although it belongs to the right publisher.
    EXPECT_FALSE(PackageManifest::verifySignature(manifest, good, publisher.publicKey.left(31)));
    // Signed but no manifest: refused all the same.
    const QByteArray junk = "{\"format\": 1}";
    // The signature is good and the format number is right, but version, package and files are
    // absent, so parsing still has to refuse it.
    EXPECT_FALSE(PackageManifest::fromSigned(junk,
        qovtest::sign(PackageManifest::signedMessage(junk), publisher.secretKey),
        publisher.publicKey));
}

TEST(PackageManifest, ThePackageMustBeTheSignedBytes)
{
    const auto manifest = PackageManifest::parse(bytesOf(manifestObject()));
    ASSERT_TRUE(manifest);
    QTemporaryDir dir;
    // The second case has the right size and can only be told apart by its digest; the third
    // differs in size as well.
    const QPair<const char *, QByteArray> cases[] = {
        {"same bytes", kZip},
        {"other bytes of the same size", QByteArray(kZip.size(), 'z')},
        {"one byte more", kZip + "!"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.first));
        ASSERT_TRUE(writeFile(path, c.second));
        // The expected result comes from comparing the bytes themselves, so a new case needs no
        // flag of its own.
        EXPECT_EQ(manifest->matchesPackage(path), c.second == kZip) << c.first;
    }
    EXPECT_FALSE(manifest->matchesPackage(dir.filePath("absent")));
}

TEST(PackageManifest, TheUnpackedFolderMustHoldExactlyTheListedFilesAndFolders)
{
    const auto manifest = PackageManifest::parse(bytesOf(manifestObject()));
    ASSERT_TRUE(manifest);
    using Change = std::function<void(const QDir &)>;
    // Each change is applied to a complete good copy of the folder. The first changes nothing and
    // shows that this copy matches, so the failures after it come from the change.
    const struct
    {
        const char *name;
        Change change;
        bool matches;
    } cases[] = {
        {"as listed", [](const QDir &) {}, true},
        {"extra file", [](const QDir &d) { EXPECT_TRUE(writeFile(d.filePath("extra.sh"), "x")); },
            false},
        {"extra hidden file",
            [](const QDir &d) { EXPECT_TRUE(writeFile(d.filePath("App.app/.x"), "")); }, false},
        {"extra empty folder", [](const QDir &d) { d.mkpath("App.app/Empty/More"); }, false},
        {"missing file", [](const QDir &d) { QFile::remove(d.filePath("updater.sh")); }, false},
        {"missing listed folder", [](const QDir &d) { d.rmdir("App.app/Empty"); }, false},
        {"changed content, same size",
            [](const QDir &d) {
                // Keeps the length and replaces every byte, so a check of names and sizes alone
                // would pass it.
                ASSERT_TRUE(writeFile(d.filePath("updater.sh"), QByteArray(kScript.size(), '#')));
            },
            false},
        {"grown file",
            [](const QDir &d) { EXPECT_TRUE(writeFile(d.filePath("updater.sh"), kScript + "\n")); },
            false},
        {"listed file replaced by a link to its own bytes",
            [](const QDir &d) {
                // The copy is placed beside the unpacked folder, not in it, so it doesn't count as
                // an extra file. Reading through the link gives the right bytes; the entry has to
                // be refused for being a link.
                ASSERT_TRUE(writeFile(d.filePath("../copy"), kScript));
                QFile::remove(d.filePath("updater.sh"));
                QFile::link(d.filePath("../copy"), d.filePath("updater.sh"));
            },
            false},
        {"listed folder replaced by a link",
            [](const QDir &d) {
                // The real folder moves out of the tree with its contents intact, so all listed
                // paths still resolve through the link.
                QDir().rename(d.filePath("App.app"), d.filePath("../Real.app"));
                QFile::link(d.filePath("../Real.app"), d.filePath("App.app"));
            },
            false},
        {"a pipe",
            [](const QDir &d) {
                ::mkfifo(QFile::encodeName(d.filePath("pipe")).constData(), 0600);
            },
            false},
    };
    for (const auto &c : cases) {
        // Changes may write to "../", which lands in this case's own temporary folder and
        // disappears with it.
        QTemporaryDir work;
        const QDir root(work.filePath("unpacked"));
        // Creates App.app on the way to the empty folder, so the program file below has a place to
        // go.
        root.mkpath("App.app/Empty");
        ASSERT_TRUE(writeFile(root.filePath("updater.sh"), kScript));
        ASSERT_TRUE(writeFile(root.filePath("App.app/run"), kProgram));
        c.change(root);
        QString why;
        EXPECT_EQ(manifest->matchesTree(root.path(), &why), c.matches) << c.name;
        // The reason must be empty on a match and filled on a refusal.
        EXPECT_EQ(why.isEmpty(), c.matches) << c.name << ": " << why.toStdString();
    }

    QTemporaryDir work;
    // A missing folder is a mismatch, and the reason argument may be left out.
    EXPECT_FALSE(manifest->matchesTree(work.filePath("absent")));
    // The unpacked folder itself as a link to a good copy.
    const QDir real(work.filePath("real"));
    real.mkpath("App.app/Empty");
    ASSERT_TRUE(writeFile(real.filePath("updater.sh"), kScript));
    ASSERT_TRUE(writeFile(real.filePath("App.app/run"), kProgram));
    // The same tree matches under its real path, so the refusal below can only come from reaching
    // it through a link.
    EXPECT_TRUE(manifest->matchesTree(real.path()));
    ASSERT_TRUE(QFile::link(real.path(), work.filePath("link")));
    EXPECT_FALSE(manifest->matchesTree(work.filePath("link")));
}
