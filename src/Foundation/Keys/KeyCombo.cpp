/*
 * Builds key combinations from stored codes or a Qt key press and turns them into a settings
 * value, display text, a Qt shortcut or X11 numbers. The factories all end in one list of table
 * rows, m_keys, and the conversions only read it. Its order matters: the last ordinary key wins in
 * the Qt and X11 forms, while the text shows every ordinary key. fromStored checks the shape of
 * the value and leaves the key lookup to fromCodes.
 */
#include "Foundation/Keys/KeyCombo.h"

#include <QStringList>

KeyCombo::KeyCombo(const QList<VirtualKey> &keys)
    : m_keys(keys)
{}

KeyCombo KeyCombo::fromCodes(const QList<quint32> &codes)
{
    QList<VirtualKey> keys;
    for (quint32 code : codes) {
        if (const auto key = VirtualKeyTable::byCode(code))
            keys.append(*key);
    }
    return KeyCombo(keys);
}

std::optional<KeyCombo> KeyCombo::fromStored(const QVariant &stored)
{
    // INI files hold a list as texts; a single number comes back as one text.
    if (stored.typeId() != QMetaType::QVariantList && stored.typeId() != QMetaType::QStringList)
        return std::nullopt;
    QList<quint32> codes;
    for (const QVariant &item : stored.toList()) {
        bool ok = false;
        const qulonglong n = item.toString().toULongLong(&ok);
        // One bad item rejects the whole list, whereas a valid number without a table row is
        // merely dropped later by fromCodes. The limit keeps the cast to 32 bits from wrapping:
        // 4294967331 would otherwise become 35, the code of P.
        if (!ok || n > 0xffffffffULL)
            return std::nullopt;
        codes.append(quint32(n));
    }
    return fromCodes(codes);
}

KeyCombo KeyCombo::fromQt(QKeyCombination combination)
{
    QList<VirtualKey> keys;
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    const std::pair<Qt::KeyboardModifier, VirtualKey::Modifier> order[] = {
        {Qt::ControlModifier, VirtualKey::Modifier::Command},
        {Qt::ShiftModifier, VirtualKey::Modifier::Shift},
        {Qt::AltModifier, VirtualKey::Modifier::Option},
        {Qt::MetaModifier, VirtualKey::Modifier::Control},
    };
    for (const auto &[qtMod, mod] : order) {
        if (mods.testFlag(qtMod)) {
            if (const auto key = VirtualKeyTable::byModifier(mod))
                keys.append(*key);
        }
    }
    // A modifier's own row is skipped here, because modifiers are taken from the flags above.
    // Ctrl+P gives the codes 55 (Command) and 35 (P).
    if (const auto key = VirtualKeyTable::byQtKey(combination.key());
        key && key->modifier == VirtualKey::Modifier::None)
        keys.append(*key);
    return KeyCombo(keys);
}

QVariant KeyCombo::toStored() const
{
    QVariantList list;
    for (const VirtualKey &key : m_keys)
        list.append(key.code);
    return list;
}

QList<quint32> KeyCombo::codes() const
{
    QList<quint32> codes;
    for (const VirtualKey &key : m_keys)
        codes.append(key.code);
    return codes;
}

std::optional<QString> KeyCombo::displayText(Scope scope) const
{
    if (m_keys.isEmpty())
        return std::nullopt;
    using M = VirtualKey::Modifier;
    // Inside the program Command acts as Ctrl and Control as the Super (Meta) key.
    const auto actsAs = [scope](M modifier) {
        // The codes 55 and 35 read "Super+P" as a hot key; in the program Command counts as
        // Control, so they read "Ctrl+P".
        if (scope == Scope::inProgram && modifier == M::Command)
            return M::Control;
        if (scope == Scope::inProgram && modifier == M::Control)
            return M::Command;
        return modifier;
    };
    QStringList parts;
    for (const M modifier :
         {M::Control, M::Option, M::Shift, M::Command, M::Function, M::CapsLock, M::Help}) {
        for (const VirtualKey &key : m_keys) {
            if (key.modifier != M::None && actsAs(key.modifier) == modifier) {
                parts.append(QString::fromUtf8(VirtualKeyTable::byModifier(modifier)->name));
                // The left and right keys of one modifier share a name, which is shown once.
                break;
            }
        }
    }
    for (const VirtualKey &key : m_keys) {
        if (key.modifier == M::None)
            parts.append(QString::fromUtf8(key.name));
    }
    return parts.join(QLatin1Char('+'));
}

QKeyCombination KeyCombo::qtCombination() const
{
    Qt::KeyboardModifiers mods;
    // Stays Key_unknown when the combination holds nothing but modifiers.
    Qt::Key main = Qt::Key_unknown;
    for (const VirtualKey &key : m_keys) {
        if (key.modifier == VirtualKey::Modifier::None)
            main = key.qtKey;
        else
            mods |= key.qtModifier();
    }
    return QKeyCombination(mods, main);
}

quint32 KeyCombo::x11Keysym() const
{
    // Stays 0 when only modifiers are held; no ordinary row of the table has keysym 0.
    quint32 keysym = 0;
    for (const VirtualKey &key : m_keys) {
        if (key.modifier == VirtualKey::Modifier::None)
            keysym = key.keysym;
    }
    return keysym;
}

quint32 KeyCombo::x11Modifiers() const
{
    quint32 mask = 0;
    // Function, Caps Lock and Help add 0, so the mask alone does not show that they were part of
    // the combination.
    for (const VirtualKey &key : m_keys)
        mask |= key.x11ModifierMask();
    return mask;
}
