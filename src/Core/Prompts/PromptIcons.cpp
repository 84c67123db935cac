/*
 * Picks the picture for a prompt in two steps joined by the caller: mayUseSvg() tells whether the
 * prompt's own SVG text is worth rendering, and choice() takes the outcome of that rendering and
 * settles on the SVG, the formatting image or a generic image with a letter. SVG text passes
 * through svgData(), which bounds its size and refuses outside references; svgIconForKey() applies
 * the same filter to a prompt fetched by key. toolIconName() is a separate route from well-known
 * prompts to asset names and does not look at the SVG.
 */
#include "Core/Prompts/PromptIcons.h"

#include "Core/Prompts/PromptQueries.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QHash>
#include <QTextBoundaryFinder>
#include <QXmlStreamReader>

namespace {
// The SVG renderer opens files that an image element names; only references inside the document and
// embedded data are let through.
bool selfContained(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            // name() is the local name without its prefix, so this covers both href and
            // xlink:href.
            if (attribute.name() != QLatin1String("href"))
                continue;
            // An empty target matches neither allowed form and is refused too.
            const QStringView target = attribute.value().trimmed();
            if (!target.startsWith(QLatin1Char('#')) &&
                !target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                return false;
        }
    }
    // A parse error also ends the loop, so broken text that showed no bad reference is caught
    // here.
    return !reader.hasError();
}
} // namespace

const QStringList &PromptIcons::toolIconNames()
{
    static const QStringList names{
        QStringLiteral("format_icon"),      QStringLiteral("summarize_icon"),
        QStringLiteral("explaincode_icon"), QStringLiteral("grammar_icon"),
        QStringLiteral("explain_icon"),     QStringLiteral("write_icon"),
        QStringLiteral("translate_icon"),   QStringLiteral("question_icon"),
    };
    return names;
}

std::optional<QString> PromptIcons::toolIconName(const AIPrompt &prompt)
{
    // Id "-8" is recognised without a key. Other prompts need a key from the table below, so one
    // without a key gets no icon name.
    if (prompt.uniqueId() == QLatin1String("-8"))
        return QStringLiteral("format_icon");
    static const QHash<QString, QString> byKey{
        {QStringLiteral("summarize"), QStringLiteral("summarize_icon")},
        {QStringLiteral("explain_codes"), QStringLiteral("explaincode_icon")},
        {QStringLiteral("fix_spelling_grammar"), QStringLiteral("grammar_icon")},
        {QStringLiteral("explain_this"), QStringLiteral("explain_icon")},
        {QStringLiteral("change_tone"), QStringLiteral("write_icon")},
        {QStringLiteral("translate"), QStringLiteral("translate_icon")},
        {QStringLiteral("formatting"), QStringLiteral("format_icon")},
        {QStringLiteral("answer_this_question"), QStringLiteral("question_icon")},
    };
    const auto found = byKey.constFind(prompt.key());
    if (found == byKey.constEnd())
        return std::nullopt;
    return *found;
}

QByteArray PromptIcons::svgData(const AIPrompt &prompt)
{
    const QString svg = prompt.svgIconXml();
    // UTF-16 units never take fewer UTF-8 bytes, so a longer text cannot fit.
    if (svg.isEmpty() || svg.size() > maxSvgBytes)
        return {};
    QByteArray data = svg.toUtf8();
    // The bytes are measured again because the first test counts UTF-16 units: 30,000 ideographs
    // pass it but take 90,000 bytes.
    return data.size() > maxSvgBytes || !selfContained(data) ? QByteArray() : data;
}

bool PromptIcons::mayUseSvg(const AIPrompt &prompt)
{
    return prompt.isPreset() && !svgData(prompt).isEmpty();
}

PromptIcons::Choice PromptIcons::choice(const AIPrompt &prompt, bool svgDecoded)
{
    // The preset test is repeated here, so a true `svgDecoded` cannot make a user's own prompt
    // draw an SVG.
    if (svgDecoded && prompt.isPreset())
        return {Choice::Kind::Svg, QString(), QString()};
    if (prompt.isFormatting())
        return {Choice::Kind::Asset, QStringLiteral("format_icon"), QString()};
    return {Choice::Kind::Asset, QStringLiteral("prompt_setting_custom"),
            firstCharacter(prompt.localizedName())};
}

QString PromptIcons::firstCharacter(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    // Without a boundary the finder gives -1, and one UTF-16 unit is taken instead.
    return end > 0 ? text.left(end) : text.left(1);
}

QByteArray PromptIcons::svgIconForKey(PersistenceController &store, const QString &key)
{
    AIUser *user = store.currentUser();
    if (!user || key.isEmpty())
        return {};
    FetchRequest request{AIPrompt::entityName(),
                         Predicate::eq(QStringLiteral("user"), user) &&
                             Predicate::eq(QStringLiteral("key"), key),
                         {{PromptQueries::sortNumberKey(), true}},
                         1};
    const QList<ManagedObject *> found = store.viewContext()->execute(request);
    return found.isEmpty() ? QByteArray() : svgData(*static_cast<AIPrompt *>(found.first()));
}
