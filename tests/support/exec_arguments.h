#pragma once

#include <QStringList>

// Splits an Exec command into its arguments as a desktop does, by the Exec quoting rules.
// Strict where desktops differ: inside quotes, "`", "$" and "\" must be escaped with a
// backslash, and a backslash may escape only those and the double quote; an Exec that breaks
// the rule gives no arguments at all.
inline QStringList ExecArguments(const QString& command)
{
    const auto mustBeEscaped = [](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\');
    };
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\')) {
                if (i + 1 == command.size() || !mustBeEscaped(command.at(i + 1)))
                    return {};
                current += command.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (mustBeEscaped(c)) {
                return {};
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current += c;
        }
    }
    if (quoted)
        return {};
    if (inArgument)
        arguments.append(current);
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}
