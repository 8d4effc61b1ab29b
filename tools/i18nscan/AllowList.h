#pragma once

#include <QList>
#include <QString>

namespace i18nscan {

// One exception: "<path> | <literal> | <reason>". The path is a file, or a folder ending in
// "/" that covers everything below it; the literal "*" stands for any literal there.
struct AllowEntry
{
    int line = 0;
    QString path;
    QString literal;
    QString reason;
    mutable bool used = false;
};

class AllowList
{
public:
    // False with error naming the line when an entry is malformed or gives no reason.
    bool parse(const QString &text, QString *error);

    bool allows(const QString &path, const QString &literal) const;
    QList<AllowEntry> unused() const;

private:
    QList<AllowEntry> m_entries;
};

} // namespace i18nscan
