#include "Foundation/Log/LogCallSite.h"

#include "SourceTree.h"

#include <QDir>
#include <QHash>
#include <QMutex>

#include <string_view>

namespace LogCallSite {

namespace {
bool isIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the operator token that starts at `at` ("operator" already matched) ends: "()" belongs to the name,
// anything else ("<<", "==", " bool") runs up to the parameter list.
std::size_t operatorEnd(std::string_view text, std::size_t at)
{
    std::size_t end = at + std::string_view("operator").size();
    if (text.substr(end, 2) == "()")
        return end + 2;
    while (end < text.size() && text[end] != '(')
        ++end;
    return end;
}

bool startsOperator(std::string_view text, std::size_t at)
{
    return text.substr(at, 8) == "operator" && (at == 0 || !isIdentifierChar(text[at - 1])) &&
           (at + 8 >= text.size() || !isIdentifierChar(text[at + 8]));
}
} // namespace

QByteArray functionName(const char *signature)
{
    std::string_view text(signature ? signature : "");
    if (const std::size_t with = text.find(" [with "); with != std::string_view::npos)
        text = text.substr(0, with);

    // The first parameter list outside template arguments ends the outermost function's name; a lambda's
    // own name comes after it.
    int angles = 0;
    std::size_t nameStart = 0;
    std::size_t paren = std::string_view::npos;
    for (std::size_t i = 0; i < text.size() && paren == std::string_view::npos; ++i) {
        if (startsOperator(text, i)) {
            i = operatorEnd(text, i) - 1;
            continue;
        }
        switch (text[i]) {
        case '<':
            ++angles;
            break;
        case '>':
            --angles;
            break;
        case ' ':
            // What comes before the last space outside template arguments is the return type.
            if (angles == 0)
                nameStart = i + 1;
            break;
        case '(':
            if (angles == 0)
                paren = i;
            break;
        default:
            break;
        }
    }
    if (paren == std::string_view::npos)
        return QByteArray(text.data(), qsizetype(text.size()));

    QByteArray name;
    angles = 0;
    for (std::size_t i = nameStart; i < paren; ++i) {
        if (angles == 0 && startsOperator(text, i)) {
            const std::size_t end = operatorEnd(text, i);
            name.append(text.data() + i, qsizetype(end - i));
            i = end - 1;
            continue;
        }
        if (text[i] == '<')
            ++angles;
        else if (text[i] == '>')
            --angles;
        else if (angles == 0)
            name.append(text[i]);
    }
    name.replace("{anonymous}::", "");
    return name + "()";
}

QByteArray fileName(const char *file)
{
    static QMutex mutex;
    static QHash<const char *, QByteArray> known;
    QMutexLocker lock(&mutex);
    if (const auto it = known.constFind(file); it != known.cend())
        return it.value();
    // The build names a source file by an absolute path or by one relative to the build folder.
    const QString given = QString::fromUtf8(file ? file : "");
    const QString path = QDir::cleanPath(QDir(QStringLiteral(ORBEL_BINARY_DIR)).absoluteFilePath(given));
    const QString root = QDir::cleanPath(QStringLiteral(ORBEL_SOURCE_DIR)) + QLatin1Char('/');
    const QByteArray shown = (path.startsWith(root) ? path.mid(root.size()) : given).toUtf8();
    known.insert(file, shown);
    return shown;
}

} // namespace LogCallSite
