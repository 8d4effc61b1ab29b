#pragma once

#include <QList>
#include <QString>

namespace i18nscan {

// A Han string literal that reaches no translation call, marker or log macro.
struct Finding
{
    int line = 0;
    // As written between the quotes (escapes kept), each line feed shown as "\n".
    QString text;
};

bool containsHan(const QString &text);

// C++ source: string literals outside comments, followed through calls spanning lines.
QList<Finding> scanCpp(const QString &source);

// Designer form: uic translates every <string> except the ones marked notr="true"; text in
// any other element reaches the program as is. error is set when the XML does not parse.
QList<Finding> scanForm(const QByteArray &form, QString *error);

} // namespace i18nscan
