/*
 * Checks the JSON frames of the messaging connection in both directions. Server frames go through
 * ImFrame::read, first as a table of accepted and refused input and then with a close look at the
 * decoded fields. Client frames are compared as exact text.
 */
#include <QByteArray>

#include <gtest/gtest.h>

#include "Platform/IMKit/internal/ImFrame.h"

namespace {

TEST(ImFrameTest, ReadsTheServersFramesAndRefusesAnythingElse)
{
    // Counting up to and including kMaxElements gives one element more than allowed. Each is valid
    // by itself, so the number is the only reason to refuse.
    const QByteArray tooMany = [] {
        QByteArray elements;
        for (int i = 0; i <= ImFrame::kMaxElements; ++i)
            elements += QByteArray(i ? "," : "") + R"({"type":2,"data":""})";
        return R"({"type":"msg","elements":[)" + elements + "]}";
    }();
    // The padding alone fills the limit and the JSON around it goes over. Its run of x also feeds
    // the check below that errors don't quote the frame.
    const QByteArray oversize
        = R"({"type":"hello","pad":")" + QByteArray(ImFrame::kMaxFrameBytes, 'x') + "\"}";
    // What ok tells is whether the frame is well formed, not whether the news is good: a login
    // with code 70001 is read as a Login frame, while the code "0" or 0.5 is refused. The kind of
    // a refused frame is not compared.
    const struct
    {
        const char *name;
        QByteArray frame;
        bool ok;
        ImFrame::Kind kind;
    } cases[] = {
        {"hello", R"({"type":"hello"})", true, ImFrame::Kind::Hello},
        {"login accepted", R"({"type":"login","code":0})", true, ImFrame::Kind::Login},
        {"login refused", R"({"type":"login","code":70001,"message":"no"})", true,
            ImFrame::Kind::Login},
        {"kicked", R"({"type":"kicked"})", true, ImFrame::Kind::Kicked},
        {"sig expired", R"({"type":"sig_expired"})", true, ImFrame::Kind::SigExpired},
        {"message", R"({"type":"msg","elements":[{"type":2,"data":"aGk="},{"type":7}]})", true,
            ImFrame::Kind::Message},
        {"no elements", R"({"type":"msg","elements":[]})", true, ImFrame::Kind::Message},
        {"not JSON", "{", false, {}},
        {"array", "[]", false, {}},
        {"unknown type", R"({"type":"reboot"})", false, {}},
        {"no type", R"({"code":0})", false, {}},
        {"login without code", R"({"type":"login"})", false, {}},
        {"login code text", R"({"type":"login","code":"0"})", false, {}},
        {"login code fraction", R"({"type":"login","code":0.5})", false, {}},
        {"elements missing", R"({"type":"msg"})", false, {}},
        {"element no object", R"({"type":"msg","elements":[2]})", false, {}},
        {"element type negative", R"({"type":"msg","elements":[{"type":-1}]})", false, {}},
        {"element data number", R"({"type":"msg","elements":[{"type":2,"data":5}]})", false, {}},
        {"element data not base64", R"({"type":"msg","elements":[{"type":2,"data":"a*"}]})", false,
            {}},
        {"too many elements", tooMany, false, {}},
        {"oversize", oversize, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImFrame::ServerFrame frame;
        QString error;
        EXPECT_EQ(ImFrame::read(c.frame, &frame, &error), c.ok);
        // The error is set exactly when the read fails.
        EXPECT_EQ(error.isEmpty(), c.ok);
        if (c.ok) {
            EXPECT_EQ(frame.kind, c.kind);
        }
        // An error names what is wrong, never the frame's content.
        EXPECT_FALSE(error.contains(QLatin1String("xxxx")));
    }
}

TEST(ImFrameTest, KeepsElementOrderTypesAndDecodedBytes)
{
    ImFrame::ServerFrame frame;
    QString error;
    ASSERT_TRUE(ImFrame::read(
        R"({"type":"msg","id":"9","from":"admin","elements":[{"type":2,"data":"/wA="},)"
        R"({"type":1,"data":"aGk="},{"type":2}]})",
        &frame, &error))
        << error.toStdString();
    EXPECT_EQ(frame.messageId, "9");
    EXPECT_EQ(frame.sender, "admin");
    ASSERT_EQ(frame.elements.size(), 3);
    EXPECT_EQ(frame.elements[0].type, 2);
    // "/wA=" decodes to FF 00. The length is given because the zero byte would otherwise end the
    // literal.
    EXPECT_EQ(frame.elements[0].data, QByteArray("\xff\x00", 2));
    EXPECT_EQ(frame.elements[1].type, 1);
    EXPECT_EQ(frame.elements[1].data, "hi");
    // An element without data is accepted and reads as empty bytes; data of the wrong type is
    // refused in the table above.
    EXPECT_TRUE(frame.elements[2].data.isEmpty());
}

TEST(ImFrameTest, LoginFrameCarriesTheThreeFields)
{
    // Compared as text, so this also fixes the compact form, the alphabetical order of the keys
    // and the escaping of the quote in the sign.
    EXPECT_EQ(ImFrame::loginFrame(1400000001, QStringLiteral("7"), QStringLiteral("s\"ign")),
        R"({"app_id":1400000001,"sign":"s\"ign","type":"login","uid":"7"})");
    EXPECT_EQ(ImFrame::logoutFrame(), R"({"type":"logout"})");
}

} // namespace
