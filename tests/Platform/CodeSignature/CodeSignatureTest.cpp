/*
 * Checks which files CodeSignature accepts as signed, using throwaway libsodium key pairs and
 * temporary folders. The publisher key is a process-wide setting: a test installs its own key,
 * checks files against it and then sets an empty key, which restores the built-in one for the
 * tests that follow.
 */
#include "Platform/CodeSignature/CodeSignature.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sodium.h>

#include "Platform/CodeSignature/SigningKeys.h"
#include "support/TestFiles.h"

namespace {

using qovtest::KeyPair;
using qovtest::makeKeyPair;
using qovtest::sign;

using qovtest::writeFile;

} // namespace

TEST(CodeSignature, OnlyTheUntouchedFileSignedByThePublisherCounts)
{
    // libsodium must be initialised before keys are made; it returns 1 when that was already done,
    // so 0 and 1 both pass.
    ASSERT_GE(sodium_init(), 0);
    const KeyPair publisher = makeKeyPair();
    const KeyPair stranger = makeKeyPair();
    const QByteArray program = "#!/bin/sh\necho updater\n";

    struct Case
    {
        const char *name;
        QByteArray fileBytes;
        QByteArray signature; // empty: no signature file
        bool valid;
    };
    // Each bad case differs from the first in one point. A signature is 64 bytes long, so 63 bytes
    // and 65 bytes miss the exact length by one on either side.
    const Case cases[] = {
        {"publisher", program, sign(program, publisher.secretKey), true},
        {"unsigned", program, {}, false},
        {"foreign key", program, sign(program, stranger.secretKey), false},
        {"file changed after signing", program + "rm -rf ~\n", sign(program, publisher.secretKey),
            false},
        {"short signature", program, sign(program, publisher.secretKey).left(63), false},
        {"signature with trailing bytes", program, sign(program, publisher.secretKey) + "\n",
            false},
    };
    ASSERT_TRUE(CodeSignature::setPublisherPublicKey(publisher.publicKey));
    for (const Case &c : cases) {
        // A new folder per case keeps an earlier signature file from sitting beside an unsigned
        // program.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QovStudioUpdate"));
        ASSERT_TRUE(writeFile(path, c.fileBytes));
        if (!c.signature.isEmpty()) {
            ASSERT_TRUE(writeFile(CodeSignature::signaturePathFor(path), c.signature));
        }
        EXPECT_EQ(CodeSignature::isValidlySigned(path), c.valid) << c.name;
    }
    ASSERT_TRUE(CodeSignature::setPublisherPublicKey({}));
}

TEST(CodeSignature, TheKeySettingRefusesWrongLengthsAndFallsBackToTheBuiltInKey)
{
    const QByteArray builtIn = CodeSignature::publisherPublicKey();
    EXPECT_EQ(builtIn.size(), crypto_sign_PUBLICKEYBYTES);
    // One byte short of the 32 a public key needs; the refusal must leave the current key in
    // place.
    EXPECT_FALSE(CodeSignature::setPublisherPublicKey(QByteArray(31, 'k')));
    EXPECT_EQ(CodeSignature::publisherPublicKey(), builtIn);
    const QByteArray other(crypto_sign_PUBLICKEYBYTES, 'k');
    EXPECT_TRUE(CodeSignature::setPublisherPublicKey(other));
    EXPECT_EQ(CodeSignature::publisherPublicKey(), other);
    // Empty is no wrong length but the request to go back to the built-in key.
    EXPECT_TRUE(CodeSignature::setPublisherPublicKey({}));
    EXPECT_EQ(CodeSignature::publisherPublicKey(), builtIn);
}

TEST(CodeSignature, AMissingFileIsNotSigned)
{
    QTemporaryDir dir;
    EXPECT_FALSE(CodeSignature::isValidlySigned(dir.filePath(QStringLiteral("absent"))));
    // A folder in the program's place is no signed program either.
    EXPECT_FALSE(CodeSignature::isValidlySigned(dir.path()));
}
