// The input rules the sign-in and profile windows share.
#include <gtest/gtest.h>

#include "Feature/Login/Widgets/LoginInputCheck.h"

namespace {

// The length rule counts the text as shown, separators included, while normalization drops spaces
// and dashes. So "13 8" passes with four characters although just the three digits "138" go out,
// and "1-3 " goes out as "13".
TEST(LoginInputCheckTest, PhoneNeedsFourCharactersAsShownAndGoesOutWithoutSeparators)
{
    const struct
    {
        QString shown;
        bool longEnough;
        QString normalized;
    } cases[] = {
        {"", false, ""},
        {"138", false, "138"},
        {"13 8", true, "138"},
        {"1-3 ", true, "13"},
        {"1380", true, "1380"},
        {"138 0013-8000", true, "13800138000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LoginInputCheck::isPhoneNumberLongEnough(c.shown), c.longEnough)
            << c.shown.toStdString();
        EXPECT_EQ(LoginInputCheck::normalizedPhoneNumber(c.shown), c.normalized)
            << c.shown.toStdString();
    }
}

TEST(LoginInputCheckTest, CodeIsExactlyFourDigits)
{
    // The leading zero is part of the code, so it has to stay text: as a number, "0123" would
    // shrink to 123.
    EXPECT_TRUE(LoginInputCheck::isCapchaCode("0123"));
    // The last entry holds four Arabic-Indic digits, which Unicode also classes as digits, so a
    // check built on QChar::isDigit() would let them through. " 1234" fails because the check does
    // not trim.
    for (const char *code : {"", "1", "123", "12345", "12a4", " 1234", "١٢٣٤"})
        EXPECT_FALSE(LoginInputCheck::isCapchaCode(QString::fromUtf8(code))) << code;
}

TEST(LoginInputCheckTest, PasswordNeedsEightCharacters)
{
    EXPECT_FALSE(LoginInputCheck::isPasswordLongEnough(""));
    EXPECT_FALSE(LoginInputCheck::isPasswordLongEnough("1234567"));
    EXPECT_TRUE(LoginInputCheck::isPasswordLongEnough("12345678"));
    // A space counts like any other character here: four letters, the space and four letters make
    // nine.
    EXPECT_TRUE(LoginInputCheck::isPasswordLongEnough("pass word"));
}

// The last label takes two to seven letters, and both edges are pinned from either side: "cd" and
// "abcdefg" pass, "c" and "abcdefgh" fail.
TEST(LoginInputCheckTest, AddressRows)
{
    const struct
    {
        const char *address;
        bool valid;
    } cases[] = {
        {"demo@qov.invalid", true},
        {"first.last@mail.qov.example", true},
        {"first_last2@a-b.example.co", true},
        {"a@b.cd", true},
        {"a@b.abcdefg", true},
        {"a@b.c", false}, // last label of one letter
        {"a@b.abcdefgh", false}, // last label of eight letters
        {"a@b.c0m", false}, // a digit in the last label
        {"first..last@qov.example", false},
        {".first@qov.example", false},
        {"first.@qov.example", false},
        {"first_.last@qov.example", false},
        {"a+b@qov.example", false},
        {"a@qov..example", false},
        {"a@.example", false},
        {"a@example", false},
        {"@qov.example", false},
        {"a@b@qov.example", false},
        {" demo@qov.invalid", false}, // the caller trims
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoginInputCheck::isEmailAddress(QString::fromLatin1(c.address)), c.valid)
            << c.address;
}

} // namespace
