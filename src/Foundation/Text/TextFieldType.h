#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// The kinds of the sign-in forms' single-line fields: what each shows as placeholder and which typed text
// reaches the field's binding.
enum class TextFieldType { phone, phoneCode, imageCode, simpleImageCode, normal };

class TextFieldTypes
{
    Q_DECLARE_TR_FUNCTIONS(TextFieldTypes)
public:
    // "Enter phone number", "Robot verification", "Enter"; none for the other kinds.
    static std::optional<QString> placeholder(TextFieldType type);

    // What the field's text puts into its binding: a phone number or a verification digit only when the
    // text reads as a whole integer (a digit field keeps only its first character), "" for an empty text;
    // none when the text is refused and the binding keeps its value. Other kinds take any text.
    static std::optional<QString> accepted(TextFieldType type, const QString &text);
};
