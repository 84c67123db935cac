#pragma once

#include <QCoreApplication>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

class LanguageIdentifier;

// The languages the program translates into: 51 languages and `Auto` (the target is worked out for each
// text). Settings keep the raw value ("auto", "en", "zh_CN", ...); the English name goes into prompts.
class LanguageCode
{
    Q_DECLARE_TR_FUNCTIONS(LanguageCode)
public:
    // In the order of the language list.
    enum class Code : quint8 {
        Auto,
        en,
        zh_CN,
        zh_TW,
        es,
        fr,
        ja,
        de,
        pt,
        ar,
        ru,
        it,
        ko,
        hi,
        nl,
        pl,
        am,
        bg,
        bn,
        ca,
        cs,
        da,
        el,
        et,
        fa,
        fi,
        fil,
        gu,
        he,
        hr,
        hu,
        id,
        kn,
        lt,
        lv,
        ml,
        mr,
        ms,
        no,
        ro,
        sk,
        sl,
        sr,
        sv,
        sw,
        ta,
        te,
        th,
        tr,
        uk,
        ur,
        vi,
    };

    // Implicit, so that a Code reads wherever a LanguageCode is asked for.
    constexpr LanguageCode(Code code)
        : m_code(code)
    {}

    // The code whose raw value is exactly the text (case and separator included); none for any other text.
    static std::optional<LanguageCode> fromRawValue(const QString &rawValue);
    static const QList<LanguageCode> &allCases();

    Code code() const { return m_code; }
    QString rawValue() const;
    // The language's name in itself; the translated "Auto" for `Auto`.
    QString nativeName() const;
    // The language's English name; "" for `Auto`.
    QString englishName() const;

    // The user's language: the interface locale's language ("zh" with the script Hans or none is zh_CN,
    // with another script zh_TW); en when the list does not have it.
    static LanguageCode systemLanguage();
    static LanguageCode systemLanguage(const QString &language, const QString &script);

    // The language to translate a text into: none for no or empty text; the system language for a text in
    // another language; for a text in the system language (or one the list does not have, or one that is
    // not recognised) fr when the system language is English, else en. Any Chinese counts as zh_CN.
    static std::optional<LanguageCode> suggestedTarget(const std::optional<QString> &text);
    static std::optional<LanguageCode> suggestedTarget(const std::optional<QString> &text,
                                                       LanguageCode system,
                                                       const LanguageIdentifier &identifier);

    bool operator==(const LanguageCode &) const = default;

private:
    Code m_code;
};

inline size_t qHash(LanguageCode code, size_t seed = 0)
{
    return qHash(quint8(code.code()), seed);
}
