#pragma once

#include <QString>

// The input rules of the sign-in and profile windows, in one place so that every window
// refuses the same input. Any thread.
namespace LoginInputCheck {

// More than three characters as shown (spaces and dashes count).
bool isPhoneNumberLongEnough(const QString &shownNumber);
// The number without its spaces and dashes, as the server gets it.
QString normalizedPhoneNumber(const QString &shownNumber);
// Exactly four digits.
bool isCapchaCode(const QString &code);
// At least eight characters.
bool isPasswordLongEnough(const QString &password);
// Letters or digits joined by single dots or underscores, "@", dot-separated host labels and
// a last label of 2 to 7 letters. The caller trims.
bool isEmailAddress(const QString &address);

} // namespace LoginInputCheck
