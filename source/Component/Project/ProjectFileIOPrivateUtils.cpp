#include "Component/Project/ProjectFileIOPrivateUtils.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QVariant>

#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"

namespace ProjectFileIO::Private::Utils {

QDir getContextDir(const QString &pathContext)
{
    QDir dir = QFileInfo(pathContext).dir();
    // Auto-saved copies sit in "autosave" inside the project's folder.
    if (dir.dirName() == QLatin1String("autosave"))
        dir.cdUp();
    return dir;
}

bool isRelativeToContext(const QString &pathContext, const QString &path)
{
    if (pathContext.isEmpty())
        return false;
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    return absolutePath.startsWith(getContextDir(pathContext).absolutePath(), Qt::CaseSensitive);
}

QString getRelativePathFromContext(const QString &pathContext, const QString &path)
{
    if (!isRelativeToContext(pathContext, path))
        return path;
    return QStringLiteral("./")
        + getContextDir(pathContext).relativeFilePath(QFileInfo(path).absoluteFilePath());
}

namespace {

// Room for any text that composeFloatText writes: sign, 15 digits, point, three decimals.
constexpr int kFloatTextCapacity = 24;

// Writes the number text of a float into buffer and returns its length, or 0 when the value
// needs the general formatter. A float times 1000 is exact in double (24 + 10 bits), so
// rounding that product half away from zero is the correctly rounded three-decimal value,
// which is what the formatter writes; the curves' millions of values take this path.
int composeFloatText(float value, char *buffer)
{
    const double scaled = std::round(static_cast<double>(value) * 1000.0);
    // Huge and non-finite values, and negative ones that round to zero ("-0.000"), are left
    // to the formatter.
    if (!(std::fabs(scaled) < 1e15) || (scaled == 0 && std::signbit(value)))
        return 0;
    auto units = static_cast<long long>(std::fabs(scaled));
    int length = 0;
    if (scaled < 0)
        buffer[length++] = '-';
    char digits[20];
    int digitCount = 0;
    long long whole = units / 1000;
    do {
        digits[digitCount++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (digitCount > 0)
        buffer[length++] = digits[--digitCount];
    const auto fraction = static_cast<int>(units % 1000);
    buffer[length++] = '.';
    buffer[length++] = static_cast<char>('0' + fraction / 100);
    buffer[length++] = static_cast<char>('0' + fraction / 10 % 10);
    buffer[length++] = static_cast<char>('0' + fraction % 10);
    return length;
}

constexpr double kPowersOfTen[]
    = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMaxPlainDigits = 15;

// The value of a text of the form -?d+(.d+)? with at most 15 digits, as the platform's
// conversion gives it: an integer below 2^53 divided by an exact power of ten is one
// correctly rounded division. False for any other text.
bool parsePlainDecimal(QStringView text, double &value)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.at(0) == u'-';
    if (negative)
        ++i;
    long long units = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool digitBeforePoint = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digits > kMaxPlainDigits)
                return false;
            units = units * 10 + (c - u'0');
            if (inFraction)
                ++fractionDigits;
            else
                digitBeforePoint = true;
        } else if (c == u'.' && !inFraction && digitBeforePoint) {
            inFraction = true;
        } else {
            return false;
        }
    }
    if (!digitBeforePoint || (inFraction && fractionDigits == 0))
        return false;
    const double magnitude = static_cast<double>(units) / kPowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return true;
}

// A string's value as the variant conversion gives it; the writer's plain texts are read
// without the general parser.
double textToDouble(const QJsonValue &value, bool &plain)
{
    double number = 0;
    plain = value.isString() && parsePlainDecimal(value.toString(), number);
    return number;
}

} // namespace

QString composeFloat(float value)
{
    char buffer[kFloatTextCapacity];
    const int length = composeFloatText(value, buffer);
    if (length == 0)
        return composeFloat(static_cast<double>(value));
    return QString::fromLatin1(buffer, length);
}

QString composeFloat(double value)
{
    return QString::number(value, 'f', 3);
}

QJsonArray composeFloatList(const QList<float> &values)
{
    // Appending millions of strings to a QJsonArray one by one costs far more than writing
    // the array's JSON text and parsing it once; the texts need no escaping.
    QByteArray text;
    text.reserve(values.size() * 10 + 2);
    text.append('[');
    char buffer[kFloatTextCapacity];
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i != 0)
            text.append(',');
        text.append('"');
        const int length = composeFloatText(values.at(i), buffer);
        if (length != 0)
            text.append(buffer, length);
        else
            text.append(composeFloat(static_cast<double>(values.at(i))).toLatin1());
        text.append('"');
    }
    text.append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && document.isArray())
        return document.array();
    QJsonArray array;
    for (float value : values)
        array.append(composeFloat(value));
    return array;
}

QJsonArray composeFloatList(const QList<double> &values)
{
    QJsonArray array;
    for (double value : values)
        array.append(composeFloat(value));
    return array;
}

QList<float> parseFloatList(const QJsonArray &array)
{
    QList<float> values;
    values.reserve(array.size());
    for (const QJsonValue &value : array) {
        bool plain = false;
        const double number = textToDouble(value, plain);
        values.append(plain ? static_cast<float>(number) : value.toVariant().toFloat());
    }
    return values;
}

QList<double> parseDoubleList(const QJsonArray &array)
{
    QList<double> values;
    values.reserve(array.size());
    for (const QJsonValue &value : array) {
        bool plain = false;
        const double number = textToDouble(value, plain);
        values.append(plain ? number : value.toVariant().toDouble());
    }
    return values;
}

int SingNoteInfoEntityInterfaceAdapater::pos() const
{
    return m_info->pos;
}

int SingNoteInfoEntityInterfaceAdapater::dur() const
{
    return m_info->dur;
}

void SingNoteInfoEntityInterfaceAdapater::setDur(int dur) const
{
    m_info->dur = dur;
}

const QString &SingNoteInfoEntityInterfaceAdapater::lyric() const
{
    return m_info->lyric;
}

void SingNoteInfoEntityInterfaceAdapater::setLyric(const QString &lyric) const
{
    m_info->lyric = lyric;
}

LanguageNS::Language SingNoteInfoEntityInterfaceAdapater::language() const
{
    return m_info->language;
}

QList<SingNoteInfoEntityInterfaceAdapater> adaptNoteInfos(
    const QList<std::shared_ptr<SingNoteInfo>> &infos)
{
    QList<SingNoteInfoEntityInterfaceAdapater> adapters;
    adapters.reserve(infos.size());
    for (const auto &info : infos)
        adapters.append(SingNoteInfoEntityInterfaceAdapater(info));
    return adapters;
}

QList<std::shared_ptr<SingNoteInfo>> deadaptNoteInfos(
    const QList<SingNoteInfoEntityInterfaceAdapater> &adapters)
{
    QList<std::shared_ptr<SingNoteInfo>> infos;
    infos.reserve(adapters.size());
    for (const auto &adapter : adapters)
        infos.append(adapter.info());
    return infos;
}

namespace Detail {

void warnNullNote()
{
    QOV_LOG_WARN << "Note list contains a null note; it is dropped.";
}

QString defaultLyric(LanguageNS::Language language)
{
    // The registry yields nothing only during teardown at exit.
    const LanguageUtils *utils = LanguageUtils::instance();
    return utils ? utils->getDefaultGrapheme(language) : QStringLiteral("la");
}

} // namespace Detail

QList<std::shared_ptr<SingNoteInfo>> sanitizeNoteInfoList(
    const QList<std::shared_ptr<SingNoteInfo>> &notes, bool &changed)
{
    return deadaptNoteInfos(sanitizeNoteEntities(adaptNoteInfos(notes), changed));
}

QList<std::shared_ptr<SingNote>> sanitizeNoteList(
    const QList<std::shared_ptr<SingNote>> &notes, bool &changed)
{
    return sanitizeNoteEntities(notes, changed);
}

} // namespace ProjectFileIO::Private::Utils
