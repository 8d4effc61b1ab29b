/*
 * Finds Han text in C++ sources and Qt form files that does not pass through translation. The C++
 * side is a single pass over the characters without a real parser: it skips comments, numbers and
 * character literals, and keeps a stack of open brackets that remembers translation calls and log
 * statements. Each string literal is judged against that stack at the moment it is read. The form
 * side walks the XML and judges the text of each element when it closes.
 */
#include "LiteralScanner.h"

#include <QSet>
#include <QXmlStreamReader>

namespace i18nscan {

namespace {

bool isTranslationCall(const QString &name)
{
    // Names are compared without their qualifier, as the scanner keeps just the last identifier:
    // QObject::tr( and tr( are both seen as "tr".
    static const QSet<QString> names = {
        QStringLiteral("tr"),
        QStringLiteral("translate"),
        QStringLiteral("qtTrId"),
        QStringLiteral("QT_TR_NOOP"),
        QStringLiteral("QT_TR_NOOP_UTF8"),
        QStringLiteral("QT_TR_N_NOOP"),
        QStringLiteral("QT_TRANSLATE_NOOP"),
        QStringLiteral("QT_TRANSLATE_NOOP_UTF8"),
        QStringLiteral("QT_TRANSLATE_NOOP3"),
        QStringLiteral("QT_TRANSLATE_NOOP3_UTF8"),
        QStringLiteral("QT_TRANSLATE_N_NOOP"),
        QStringLiteral("QT_TRANSLATE_N_NOOP3"),
        QStringLiteral("QT_TRID_NOOP"),
        QStringLiteral("QT_TRID_N_NOOP"),
    };
    return names.contains(name);
}

bool isLogName(const QString &name)
{
    static const QSet<QString> names = {
        QStringLiteral("qDebug"),    QStringLiteral("qInfo"),     QStringLiteral("qWarning"),
        QStringLiteral("qCritical"), QStringLiteral("qFatal"),    QStringLiteral("qCDebug"),
        QStringLiteral("qCInfo"),    QStringLiteral("qCWarning"), QStringLiteral("qCCritical"),
    };
    return name.startsWith(QLatin1String("QOV_LOG_")) || names.contains(name);
}

// A finding is one line of output.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// One open (, [ or {. A literal is exempt when a frame up to the nearest brace is a
// translation call or holds a log stream: a lambda body inside tr(...) is code of its own.
struct Frame
{
    QChar open;
    bool translation = false;
    // Set on the frame where the log name stands, not on the one its parenthesis opens, so in
    // qWarning() << "..." the mark is still there after the ")" has closed.
    bool log = false;
};

class CppScanner
{
public:
    explicit CppScanner(const QString &source) : m_s(source) {}

    QList<Finding> run()
    {
        // A bottom frame stands for file scope, so m_frames.last() is valid from the first
        // character on. The scanner's position and stack are not reset, so one object serves one
        // run.
        m_frames.append(Frame{QLatin1Char('{')});
        bool lineStart = true;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            if (c == QLatin1Char('\n')) {
                ++m_line;
                ++m_i;
                lineStart = true;
                continue;
            }
            if (c.isSpace()) {
                ++m_i;
                continue;
            }
            // A # counts as a directive only when nothing but white space precedes it on the line.
            // Directives other than includes fall through, so literals inside a #define are
            // scanned like code.
            if (lineStart && c == QLatin1Char('#')) {
                if (skipIncludeDirective())
                    continue;
            }
            lineStart = false;
            if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                skipLineComment();
            } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('*')) {
                skipBlockComment();
            } else if (c == QLatin1Char('"')) {
                readString(m_i + 1);
            } else if (c == QLatin1Char('\'')) {
                skipCharLiteral();
            } else if (c.isDigit()) {
                skipNumber();
            } else if (isIdentifierStart(c)) {
                readIdentifier();
            } else {
                punctuation(c);
                ++m_i;
            }
        }
        return m_findings;
    }

private:
    QChar peek(int ahead) const
    {
        const qsizetype at = m_i + ahead;
        return at < m_s.size() ? m_s.at(at) : QChar();
    }

    void countLines(qsizetype from, qsizetype to)
    {
        for (qsizetype k = from; k < to && k < m_s.size(); ++k) {
            if (m_s.at(k) == QLatin1Char('\n'))
                ++m_line;
        }
    }

    // An included header's name is no text of the program.
    bool skipIncludeDirective()
    {
        qsizetype k = m_i + 1;
        while (k < m_s.size() && (m_s.at(k) == QLatin1Char(' ') || m_s.at(k) == QLatin1Char('\t')))
            ++k;
        if (m_s.mid(k, 7) != QLatin1String("include"))
            return false;
        // Stops on the line feed without consuming it, so the main loop counts the line and sets
        // lineStart again.
        while (m_i < m_s.size() && m_s.at(m_i) != QLatin1Char('\n'))
            ++m_i;
        return true;
    }

    void skipLineComment()
    {
        // A backslash before the line feed continues the comment on the next line.
        while (m_i < m_s.size()) {
            if (m_s.at(m_i) == QLatin1Char('\n')) {
                if (m_i > 0 && m_s.at(m_i - 1) == QLatin1Char('\\')) {
                    ++m_line;
                    ++m_i;
                    continue;
                }
                return;
            }
            ++m_i;
        }
    }

    void skipBlockComment()
    {
        const qsizetype end = m_s.indexOf(QLatin1String("*/"), m_i + 2);
        const qsizetype stop = end < 0 ? m_s.size() : end + 2;
        countLines(m_i, stop);
        m_i = stop;
    }

    void skipCharLiteral()
    {
        const qsizetype end = literalEnd(m_i + 1, QLatin1Char('\''));
        m_i = end < m_s.size() && m_s.at(end) == QLatin1Char('\'') ? end + 1 : end;
    }

    // Where a quoted literal closes, or the line feed that ends an unterminated one (left for
    // the main loop to count). Escaped line feeds continue the literal and are counted here.
    qsizetype literalEnd(qsizetype from, QChar quote)
    {
        qsizetype k = from;
        while (k < m_s.size() && m_s.at(k) != quote && m_s.at(k) != QLatin1Char('\n')) {
            if (m_s.at(k) == QLatin1Char('\\')) {
                ++k;
                if (k < m_s.size() && m_s.at(k) == QLatin1Char('\n'))
                    ++m_line;
            }
            ++k;
        }
        // A backslash as the very last character moves k one past the end, so the result is cut
        // back to the size.
        return qMin(k, m_s.size());
    }

    // Digit separators (1'000) must not open a character literal.
    void skipNumber()
    {
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            if (isIdentifierPart(c) || c == QLatin1Char('.') || c == QLatin1Char('\'')) {
                ++m_i;
            } else if ((c == QLatin1Char('+') || c == QLatin1Char('-'))
                       && QStringLiteral("eEpP").contains(m_s.at(m_i - 1))) {
                ++m_i;
            } else {
                break;
            }
        }
    }

    void readIdentifier()
    {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && isIdentifierPart(m_s.at(m_i)))
            ++m_i;
        const QString name = m_s.mid(start, m_i - start);
        // Encoding prefixes: u8"..", L"..", R"(..)", u8R"x(..)x".
        if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char('"')) {
            // A prefix counts only when the quote follows it directly. Raw strings need their own
            // reader, since a backslash or a quote inside them does not have the usual meaning.
            static const QSet<QString> plain = {QStringLiteral("u8"), QStringLiteral("u"),
                                                QStringLiteral("U"), QStringLiteral("L")};
            static const QSet<QString> raw = {QStringLiteral("R"), QStringLiteral("u8R"),
                                              QStringLiteral("uR"), QStringLiteral("UR"),
                                              QStringLiteral("LR")};
            if (plain.contains(name)) {
                readString(m_i + 1);
                return;
            }
            if (raw.contains(name)) {
                readRawString();
                return;
            }
        }
        // Marks the innermost open frame; the mark lasts until a semicolon in that frame or the
        // end of a block nested directly in it.
        if (isLogName(name))
            m_frames.last().log = true;
        m_lastIdentifier = name;
    }

    void readString(qsizetype contentStart)
    {
        // Taken before literalEnd, which advances m_line over escaped line feeds; the finding must
        // name the line where the literal starts.
        const int line = m_line;
        const qsizetype end = literalEnd(contentStart, QLatin1Char('"'));
        report(line, oneLine(m_s.mid(contentStart, end - contentStart)));
        m_i = end < m_s.size() && m_s.at(end) == QLatin1Char('"') ? end + 1 : end;
    }

    void readRawString()
    {
        const int line = m_line;
        const qsizetype open = m_s.indexOf(QLatin1Char('('), m_i + 1);
        if (open < 0) {
            m_i = m_s.size();
            return;
        }
        // m_i is on the opening quote, so the text between it and the parenthesis is the
        // delimiter: R"x(...)x" closes at )x" and a plain )" inside it is content.
        const QString closing = QLatin1Char(')') + m_s.mid(m_i + 1, open - m_i - 1) + QLatin1Char('"');
        qsizetype end = m_s.indexOf(closing, open + 1);
        if (end < 0)
            end = m_s.size();
        const QString content = m_s.mid(open + 1, end - open - 1);
        countLines(m_i, end);
        report(line, oneLine(content));
        // For an unterminated literal this lands past the end of the source, which ends the main
        // loop.
        m_i = end + closing.size();
    }

    void report(int line, const QString &text)
    {
        // Cleared for literals without Han as well, so a name before a literal is not taken for
        // the callee of a later parenthesis.
        m_lastIdentifier.clear();
        if (!containsHan(text))
            return;
        // Walks outwards from the innermost frame. In tr(cond ? "a" : f("b")) the frame of f is
        // unmarked but that of tr exempts both. A brace frame's own marks are tested before the
        // walk stops there, which is how a log name at statement level covers its arguments.
        for (qsizetype k = m_frames.size() - 1; k >= 0; --k) {
            const Frame &frame = m_frames.at(k);
            if (frame.translation || frame.log)
                return;
            if (frame.open == QLatin1Char('{'))
                break;
        }
        m_findings.append(Finding{line, text});
    }

    void punctuation(QChar c)
    {
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            Frame frame{c};
            // Only an identifier with nothing but white space or comments before the parenthesis
            // is the callee here, because other punctuation clears it.
            frame.translation = c == QLatin1Char('(') && isTranslationCall(m_lastIdentifier);
            m_frames.append(frame);
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            // The outermost frame stays: stray closers of macro tricks must not empty the stack.
            if (m_frames.size() > 1)
                m_frames.removeLast();
            // A closing block ends the statement around it without a semicolon, so a log mark
            // there must not reach the next statement.
            if (c == QLatin1Char('}'))
                m_frames.last().log = false;
        } else if (c == QLatin1Char(';')) {
            m_frames.last().log = false;
        }
        m_lastIdentifier.clear();
    }

    // A reference, not a copy: the source must outlive the scanner.
    const QString &m_s;
    qsizetype m_i = 0;
    int m_line = 1;
    QList<Frame> m_frames;
    QString m_lastIdentifier;
    QList<Finding> m_findings;
};

} // namespace

bool containsHan(const QString &text)
{
    // Goes by code points, because Han characters beyond U+FFFF take two QChars and neither half
    // has the Han script. Kana alone does not count.
    for (const char32_t ucs4 : text.toUcs4()) {
        if (QChar::script(ucs4) == QChar::Script_Han)
            return true;
    }
    return false;
}

QList<Finding> scanCpp(const QString &source)
{
    return CppScanner(source).run();
}

QList<Finding> scanForm(const QByteArray &form, QString *error)
{
    QList<Finding> findings;
    QXmlStreamReader xml(form);
    bool translated = false;
    int line = 0;
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // Text is exempt only in a <string> element not marked notr="true"; with that mark,
            // Han in it is reported.
            translated = xml.name() == QLatin1String("string")
                         && xml.attributes().value(QLatin1String("notr")) != QLatin1String("true");
            line = int(xml.lineNumber());
            // Starting a child element drops what was gathered for its parent, so the text judged
            // at an end tag is what came after the last tag before it.
            text.clear();
            break;
        case QXmlStreamReader::Characters:
            // Appended because the reader may deliver one element's text in several pieces.
            text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (!translated && containsHan(text))
                findings.append(Finding{line, oneLine(text)});
            translated = false;
            text.clear();
            break;
        default:
            break;
        }
    }
    // Malformed XML ends the loop too. The findings made up to that point are still returned, so a
    // caller learns of the failure only through error, which is left untouched on success.
    if (xml.hasError() && error)
        *error = QStringLiteral("line %1: %2").arg(QString::number(xml.lineNumber()), xml.errorString());
    return findings;
}

} // namespace i18nscan
