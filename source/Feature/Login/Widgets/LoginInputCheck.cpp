#include "Feature/Login/Widgets/LoginInputCheck.h"

#include <QRegularExpression>

namespace {

constexpr int kShortestPhoneNumber = 4;
constexpr int kShortestPassword = 8;

} // namespace

namespace LoginInputCheck {

bool isPhoneNumberLongEnough(const QString &shownNumber)
{
    return shownNumber.size() >= kShortestPhoneNumber;
}

QString normalizedPhoneNumber(const QString &shownNumber)
{
    static const QRegularExpression s_separators(QStringLiteral("[ -]*"));
    return QString(shownNumber).remove(s_separators);
}

bool isCapchaCode(const QString &code)
{
    static const QRegularExpression s_code(QStringLiteral("^\\d{4}$"));
    return s_code.match(code).hasMatch();
}

bool isPasswordLongEnough(const QString &password)
{
    return password.size() >= kShortestPassword;
}

bool isEmailAddress(const QString &address)
{
    static const QRegularExpression s_address(
        QStringLiteral("^[A-Za-z0-9]+([_\\.][A-Za-z0-9]+)*@([A-Za-z0-9\\-]+\\.)+[A-Za-z]{2,7}$"));
    return s_address.match(address).hasMatch();
}

} // namespace LoginInputCheck
