// langdata_dict <text form> <binary out>
// Compiles the pronunciation dictionary's text form into the binary resource with the
// program's own reader and writer, so the format has one writer. Exit code 1 on any failure.
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

#include "Component/LanguageUtils/English/CMUDictHelper.h"

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "langdata_dict: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return fail(QStringLiteral("usage: langdata_dict <text form> <binary out>"));

    QFile input(arguments[1]);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(arguments[1], input.errorString()));
    CMUDictHelper *dictionary = CMUDictHelper::instance();
    if (!dictionary->loadDictFromRaw(input.readAll()))
        return fail(QStringLiteral("%1 does not parse").arg(arguments[1]));

    const QByteArray binary = dictionary->constructDictData();
    // The launch reads it back with the same reader: refuse to ship bytes it would refuse.
    if (binary.isEmpty() || !dictionary->loadDictFromBytes(binary))
        return fail(QStringLiteral("the binary form does not read back"));

    QSaveFile output(arguments[2]);
    if (!output.open(QIODevice::WriteOnly) || output.write(binary) != binary.size()
        || !output.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(arguments[2], output.errorString()));
    std::printf("langdata_dict: %lld bytes\n", static_cast<long long>(binary.size()));
    return 0;
}
