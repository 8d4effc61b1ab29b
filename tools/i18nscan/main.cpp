// qov_i18nscan <source dir> <allow-list>
// Prints "file:line: text" for every Han string literal of the folder's .cpp, .h and .ui files
// that reaches no translation call, marker or log macro and is not on the allow-list; exits 1
// when there is any, 2 when the input cannot be read. Paths start with the folder's own name
// ("source/..."), as the allow-list writes them.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>

#include <algorithm>

#include "AllowList.h"
#include "LiteralScanner.h"

namespace {

bool readText(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: qov_i18nscan <source dir> <allow-list>\n";
        return 2;
    }
    const QDir root(args.at(1));
    if (!root.exists()) {
        err << "no such folder: " << args.at(1) << "\n";
        return 2;
    }
    QByteArray allowBytes;
    if (!readText(args.at(2), &allowBytes)) {
        err << "cannot read the allow-list " << args.at(2) << "\n";
        return 2;
    }
    i18nscan::AllowList allowList;
    QString error;
    if (!allowList.parse(QString::fromUtf8(allowBytes), &error)) {
        err << error << "\n";
        return 2;
    }

    QStringList files;
    QDirIterator it(root.absolutePath(), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());

    const QDir base = QFileInfo(root.absolutePath()).dir();
    int escaped = 0;
    bool unreadable = false;
    for (const QString &file : files) {
        const QString shown = base.relativeFilePath(file);
        QByteArray bytes;
        if (!readText(file, &bytes)) {
            err << "cannot read " << shown << "\n";
            unreadable = true;
            continue;
        }
        QList<i18nscan::Finding> findings;
        if (file.endsWith(QLatin1String(".ui"))) {
            QString formError;
            findings = i18nscan::scanForm(bytes, &formError);
            if (!formError.isEmpty()) {
                err << shown << ": not a readable form: " << formError << "\n";
                unreadable = true;
            }
        } else {
            findings = i18nscan::scanCpp(QString::fromUtf8(bytes));
        }
        for (const i18nscan::Finding &finding : findings) {
            if (allowList.allows(shown, finding.text))
                continue;
            out << shown << ":" << finding.line << ": " << finding.text << "\n";
            ++escaped;
        }
    }
    out.flush();
    // Stale entries only warn: they hide nothing today, and files change under them.
    for (const i18nscan::AllowEntry &entry : allowList.unused())
        err << "allow-list line " << entry.line << " matches nothing: " << entry.path << " | " << entry.literal
            << "\n";
    if (escaped > 0)
        err << escaped << " Han literal(s) reach no translation call, marker or log macro\n";
    if (unreadable)
        return 2;
    return escaped > 0 ? 1 : 0;
}
